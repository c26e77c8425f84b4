import { describe, expect, it } from 'vitest';
import type { AuthUser } from '@lumenleaf/state';
import { contentManagerOrigin, contentUser, decodeContentMessage } from './contentMessages';

const encode = (text: string) => btoa(String.fromCharCode(...new TextEncoder().encode(text)));

describe('reading a message of the content manager', () => {
  it.each([
    ['READY with its payload', encode('{"type":"READY","payload":{"component":"CONTENT"}}'), { type: 'READY', payload: { component: 'CONTENT' } }],
    ['HOME without a payload', encode('{"type":"HOME"}'), { type: 'HOME', payload: undefined }],
    ['a payload in other scripts than Latin', encode('{"type":"UPDATE_TAG","payload":{"name":"Lesebücher 読書 📚"}}'), { type: 'UPDATE_TAG', payload: { name: 'Lesebücher 読書 📚' } }],
    ['text that is no base64', '%%%not base64%%%', undefined],
    ['base64 of bytes that are no UTF-8', btoa('\xff\xfe{"type":"HOME"}'), undefined],
    ['base64 of text that is no JSON', encode('{"type":"HOME"'), undefined],
    ['JSON that is no object', encode('"HOME"'), undefined],
    ['a type the content manager does not send', encode('{"type":"DELETE_EVERYTHING"}'), undefined],
    ['a type that is no text', encode('{"type":7}'), undefined],
    ['data that is not a text', { type: 'HOME' }, undefined],
  ])('%s', (_case, data, message) => {
    expect(decodeContentMessage(data)).toEqual(message);
  });
});

describe("the content manager's origin", () => {
  it.each([
    ['a bare host', 'content.lumenleaf.example', 'https://content.lumenleaf.example'],
    ['a whole origin', 'https://content-manager.lumenleaf.example', 'https://content-manager.lumenleaf.example'],
    ['an origin with a port and a trailing slash', 'https://cm.example:8443/', 'https://cm.example:8443'],
    ['a bare host with a port', 'cm.example:8443', 'https://cm.example:8443'],
    ['an http origin, refused', 'http://content.lumenleaf.example', undefined],
    ['another scheme, refused', 'javascript://x', undefined],
    ['nothing', '  ', undefined],
  ])('%s', (_case, setting, origin) => {
    expect(contentManagerOrigin(setting)).toBe(origin);
  });
});

it('tells the content manager of the user without a refresh or an ID token', () => {
  const user = { access_token: 'at', refresh_token: null, id_token: 'it', id: 'u1', email: 'a@b', permissions: [] } as unknown as AuthUser;
  const told = contentUser(user);
  expect(told).toEqual({ access_token: 'at', id: 'u1', email: 'a@b', permissions: [] });
  expect('refresh_token' in told).toBe(false);
});
