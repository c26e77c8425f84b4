import { describe, expect, it } from 'vitest';
import { canAddResource, checkResource, type ResourceChoice } from './resourceFormRules';

const file = (name: string, agreed = true) => ({ file: { name }, agreed });

describe('checkResource', () => {
  it.each<[string, ResourceChoice, { kind?: string; valid: boolean; problem?: string }]>([
    ['a blank link', { address: '  ' }, { valid: false }],
    ['an image link', { address: 'https://x.test/a.PNG' }, { kind: 'Image', valid: true }],
    ['a YouTube link', { address: ' https://www.youtube.com/watch?v=abcdefghijk ' }, { kind: 'Media', valid: true }],
    ['a clip file link', { address: 'https://x.test/clip.webm' }, { kind: 'Media', valid: true }],
    ['no web address', { address: 'clip.mp4' }, { kind: 'Media', valid: false, problem: 'That doesn’t look like a web link.' }],
    ['a script address', { address: 'javascript:alert(1)//.mp4' }, { kind: 'Media', valid: false, problem: 'That doesn’t look like a web link.' }],
    [
      'a page that does not play',
      { address: 'https://example.org/page' },
      { kind: 'Media', valid: false, problem: 'This can’t be played. Try YouTube, Vimeo, or a link to an image, video or audio file.' },
    ],
    ['a video link while editing an image', { address: 'https://x.test/a.mp4', fixedKind: 'Image' }, { kind: 'Media', valid: false, problem: 'This is an image: choose another image.' }],
    ['an image file while editing a clip', { address: '', pending: file('a.png'), fixedKind: 'Media' }, { kind: 'Image', valid: false, problem: 'This is a video or audio clip: choose another clip.' }],
    ['a file not agreed to', { address: '', pending: file('a.mp4', false) }, { kind: 'Media', valid: false, problem: 'Tick the agreement above to upload it.' }],
    ['an agreed file', { address: 'https://ignored.test/x', pending: file('a.JPG') }, { kind: 'Image', valid: true }],
    ['a file of a kind not taken', { address: '', pending: file('a.html') }, { valid: false, problem: 'This kind of file can’t be added. Choose an image, video or audio file.' }],
  ])('%s', (_case, choice, check) => {
    expect(checkResource(choice)).toEqual(check);
  });
});

describe('canAddResource', () => {
  const teacher = { isTrainer: false, role: 'Teacher', fileType: 'PDF', version: '3', permissions: ['Media'] };
  it.each([
    ['a teacher in a PDF of version 3', teacher, true],
    ['a trainer of the cloud of another role', { ...teacher, role: 'Student', isTrainer: true }, true],
    ['a learner', { ...teacher, role: 'Student' }, false],
    ['an EPUB', { ...teacher, fileType: 'EPUB' }, false],
    ['an older data version', { ...teacher, version: '2' }, false],
    ['without the Media module', { ...teacher, permissions: ['Drawing'] }, false],
    ['without any list of modules', { ...teacher, permissions: undefined }, false],
  ])('%s: %s', (_case, gate, offered) => {
    expect(canAddResource(gate)).toBe(offered);
  });
});
