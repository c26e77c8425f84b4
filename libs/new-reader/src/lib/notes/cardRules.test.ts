import { describe, expect, it } from 'vitest';
import type { Audience } from './audienceRules';
import { authorName, cardPlacement, clipboardText, newHighlight, sharingFor, sharingLabel, type Snapshot } from './cardRules';

describe('cardPlacement', () => {
  const wide = { width: 1200, height: 800 };
  it.each([
    ['below the text, centred on it', { left: 400, top: 100, width: 200, bottom: 120 }, wide, 150, { kind: 'card', left: 350, top: 128 }],
    ['above the text near the bottom edge', { left: 400, top: 600, width: 200, bottom: 700 }, wide, 150, { kind: 'card', left: 350, top: 442 }],
    ['never above the window top', { left: 400, top: 20, width: 200, bottom: 780 }, wide, 150, { kind: 'card', left: 350, top: 8 }],
    ['kept 8 px from the left edge', { left: 0, top: 100, width: 20, bottom: 120 }, wide, 150, { kind: 'card', left: 8, top: 128 }],
    ['kept 8 px from the right edge', { left: 1180, top: 100, width: 20, bottom: 120 }, wide, 150, { kind: 'card', left: 892, top: 128 }],
    ['measured before the first measurement as 150 px high', { left: 400, top: 600, width: 200, bottom: 640 }, wide, undefined, { kind: 'card', left: 350, top: 442 }],
    ['a bottom sheet on a window 639 px wide', { left: 100, top: 100, width: 50, bottom: 120 }, { width: 639, height: 800 }, 150, { kind: 'sheet' }],
    ['a card on a window 640 px wide', { left: 100, top: 100, width: 50, bottom: 120 }, { width: 640, height: 800 }, 150, { kind: 'card', left: 8, top: 128 }],
  ] as const)('%s', (_case, anchor, window, height, place) => {
    expect(cardPlacement(anchor, window, height)).toEqual(place);
  });
});

describe('the highlight a selection makes', () => {
  const now = new Date('2026-02-01T09:00:00.000Z');
  const rects = [{ x: 1, y: 2, width: 3, height: 4, top: 2, left: 1, right: 4, bottom: 6 }];
  it.each([
    ['a PDF highlight shared with the cloud', { text: 'words', pageNumber: 3, rects, reference: {} as Element }, 'class', {
      bookType: 'PDF', location: { pageNumber: 3 }, data: { rects, scaleWithPage: true }, visibleInClouds: ['c1'], visibleToCloudAdmins: [],
    }],
    ['an EPUB highlight for the teachers', { text: 'words', pageNumber: 0, rects: [], reference: {} as Element, cfi: 'epubcfi(/6/4!/4/2,/1:0,/1:5)' }, 'teachers', {
      bookType: 'EPUB', location: { pageNumber: 0, range: 'epubcfi(/6/4!/4/2,/1:0,/1:5)' }, visibleInClouds: [], visibleToCloudAdmins: ['c1'],
    }],
  ] as [string, Snapshot, Audience, Record<string, unknown>][])('%s', (_case, snapshot, audience, wanted) => {
    const made = newHighlight({ snapshot, color: '#00D084', note: '  A note ', audience, author: 'u1', book: 'b1', cloudId: 'c1', now });
    expect(made).toMatchObject({ ...wanted, type: 'Text', version: '2', text: 'A note', color: '#00D084', selectedText: 'words', author: 'u1', book: 'b1', tags: [], visibleToUsers: [], deleted: false });
    expect([made.created, made.updated, made.clientCreated, made.clientUpdated]).toEqual(Array(4).fill(now.toISOString()));
    expect(made.id).toMatch(/^[0-9a-f]{24}$/);
    if (snapshot.cfi) expect(made).not.toHaveProperty('data');
  });
});

describe('sharingFor', () => {
  it.each([
    ['Private outside a cloud still leaves every cloud', { visibleInClouds: ['x'] }, 'private', undefined, { visibleInClouds: [], visibleToCloudAdmins: [], visibleToUsers: [] }],
    ['Cloud', { visibleInClouds: ['x'], visibleToCloudAdmins: ['c1', 'y'] }, 'class', 'c1', { visibleInClouds: ['x', 'c1'], visibleToCloudAdmins: ['y'], visibleToUsers: [] }],
    ['Teachers', { visibleInClouds: ['c1', 'x'] }, 'teachers', 'c1', { visibleInClouds: ['x'], visibleToCloudAdmins: ['c1'], visibleToUsers: [] }],
  ] as [string, Record<string, string[]>, Audience, string | undefined, unknown][])('%s', (_case, item, audience, cloudId, fields) => {
    expect(sharingFor(item, audience, cloudId)).toEqual(fields);
  });
});

describe('words on the card', () => {
  it('copies a quote across a line break with one space', () => {
    expect(clipboardText('end of a\nline\t\tand  more')).toBe('end of a line and  more');
  });

  it.each([
    ['u1', 'You'],
    ['u2', 'Ava Patel'],
    ['u9', 'Cloud member'],
  ])('names the author %s "%s"', (author, name) => {
    expect(authorName(author, 'u1', [{ id: 'u2', firstName: 'Ava', lastName: 'Patel' }])).toBe(name);
  });

  it.each([
    [{ visibleInClouds: ['c1'] }, 'class', 'Year 9 English'],
    [{ visibleInClouds: ['c1'], moderation: { status: 'Rejected' } }, 'class', 'Sent back, not shared'],
    [{ visibleToCloudAdmins: ['c1'] }, 'teachers', 'Teachers'],
    [{ visibleInClouds: ['other'] }, 'private', 'Shared in another cloud'],
    [{}, 'private', 'Only me'],
  ] as [Record<string, unknown>, Audience, string][])('labels %o shared with %s "%s"', (note, audience, label) => {
    expect(sharingLabel(note, audience, 'c1', 'Year 9 English')).toBe(label);
  });
});
