import { describe, expect, it } from 'vitest';
import { uploadDocSchema } from '../model';
import {
  completedDocumentBadge,
  hasOfflineTab,
  megabytesText,
  offeredOfflineDocuments,
  withCompletedDocuments,
  withoutCompletedDocument,
} from './offlineDocuments';
import { attempt } from './testAttempts';

const doc = (name: string) => ({ uploadId: name, fileName: `${name}.pdf` });
const withData = (data: unknown) => attempt({ data });

describe('the offline documents offered', () => {
  it.each([
    ['the key in force, then all', { offlineDocument: { acme: [doc('acme')], default: [doc('def')], all: [doc('all')] } }, 'acme', ['acme', 'all'], true],
    ['the attempt\'s own key over the host\'s', { offlineDocumentReseller: 'acme', offlineDocument: { acme: [doc('acme')], all: [doc('all')] } }, 'other', ['acme', 'all'], true],
    ['default and all when the key has none', { offlineDocument: { default: [doc('def')], all: [doc('all')] } }, '', ['def', 'all'], true],
    ['all alone', { offlineDocument: { all: [doc('all')] } }, undefined, ['all'], true],
    ['default for a host without a key', { offlineDocument: { default: [doc('def')] } }, undefined, ['def'], true],
    ['nothing', { offlineDocument: {} }, 'acme', [], false],
    ['no data', undefined, 'acme', [], false],
  ])('%s', (_name, data, hostKey, offered, tab) => {
    expect(offeredOfflineDocuments(withData(data), hostKey).map((each) => each.uploadId)).toEqual(offered);
    expect(hasOfflineTab(withData(data), hostKey)).toBe(tab);
  });

  it.each([
    ['application/pdf', 'PDF'],
    ['audio/mpeg', 'AUD'],
    ['video/mp4', 'VID'],
    ['application/vnd.openxmlformats-officedocument.wordprocessingml.document', 'DOC'],
  ])('a completed %s reads %s', (mimeType, badge) => {
    expect(completedDocumentBadge(mimeType)).toBe(badge);
  });

  it('writes sizes in megabytes with one decimal', () => {
    expect([0, 1572864, 10 * 1024 * 1024].map(megabytesText)).toEqual(['0.0 MB', '1.5 MB', '10.0 MB']);
  });

  it('appends uploads to the completed documents and removes one by position with its id', () => {
    const old = { uploadId: 'u1', fileName: 'a.pdf', fileSize: 1, mimeType: 'application/pdf' };
    const stored = attempt({ completedOfflineDocuments: [old], uploadIds: ['u1', 'other'], uploadDocs: [] });
    const upload = uploadDocSchema.parse({ id: 'u2', origFileName: 'b.mp3', fileSize: 5, mimeType: 'audio/mpeg' });
    const added = withCompletedDocuments(stored, [upload]);
    expect(added).toEqual({
      completedOfflineDocuments: [old, { uploadId: 'u2', fileName: 'b.mp3', fileSize: 5, mimeType: 'audio/mpeg' }],
      uploadIds: ['u1', 'other', 'u2'],
      uploadDocs: [upload],
    });
    expect(withoutCompletedDocument({ ...stored, ...added }, 0)).toEqual({
      completedOfflineDocuments: [{ uploadId: 'u2', fileName: 'b.mp3', fileSize: 5, mimeType: 'audio/mpeg' }],
      uploadIds: ['other', 'u2'],
    });
  });
});
