import { describe, expect, it } from 'vitest';
import type { EnhancedAnnotationType } from './annotationRecords';
import { CURRENT_VERSION, isEnhancedAnnotation, sentVersion } from './annotationVersion';
import { createEmptyAnnotation } from './createEmptyAnnotation';
import type { AnnoPrefs } from './userPrefState';

const rect = { x: 10, y: 20, width: 30, height: 40 };
const make = (type: EnhancedAnnotationType, prefs?: AnnoPrefs) =>
  createEmptyAnnotation({ author: 'u1', book: 'b1', color: '#FF6900', pageNumber: 4, rect, type, prefs });

describe('createEmptyAnnotation', () => {
  it('stamps a new item with its common members', () => {
    const item = make('Rectangle');
    expect(item).toMatchObject({
      type: 'Rectangle',
      author: 'u1',
      book: 'b1',
      color: '#FF6900',
      location: { pageNumber: 4 },
      version: CURRENT_VERSION,
      selectedText: '',
      bookType: 'PDF',
      deleted: false,
      tags: [],
      visibleInClouds: [],
      visibleToUsers: [],
    });
    expect(item.id).toMatch(/^[0-9a-f]{24}$/);
    expect(new Set([item.created, item.updated, item.clientCreated, item.clientUpdated]).size).toBe(1);
    expect(item).not.toHaveProperty('options');
    expect(item).not.toHaveProperty('visibleToCloudAdmins');
  });

  it.each([
    ['Media', undefined, { variant: 'Embedded', description: '', rect, url: '', scaleWithPage: true }],
    ['HTML', undefined, { variant: 'Embedded', description: '', html: '', rect, scaleWithPage: true }],
    ['Image', undefined, { description: '', rect, url: '', scaleWithPage: true }],
    ['Circle', undefined, { fill: '#FF6900', stroke: '#00000000', strokeWidth: 0, rect, scaleWithPage: true, belowContent: true }],
    [
      'OverlayText',
      undefined,
      { fill: '#000000', textAlign: 'left', fontFamily: 'Arial', fontSize: 16, fontWeight: 400, lineHeight: 1, overflowWrap: 'normal', wordBreak: 'normal', text: 'Enter Text', rect, scaleWithPage: true, belowContent: true },
    ],
    ['Path', undefined, { strokeWidth: 4, stroke: '#000000', rect, paths: [], scaleWithPage: true, belowContent: true, description: '' }],
    ['Path', { Path: { stroke: '#EB144C', strokeWidth: 8 } }, { strokeWidth: 8, stroke: '#EB144C', rect, paths: [], scaleWithPage: true, belowContent: true, description: '' }],
    ['Circle', { Circle: { fill: '#0693E3' } }, { fill: '#0693E3', stroke: '#00000000', strokeWidth: 0, rect, scaleWithPage: true, belowContent: true }],
    // The forced layer wins over a preference that names what a new item must start with.
    ['Media', { Media: { rect: { x: 0, y: 0, width: 1, height: 1 }, url: 'https://x.example/v', variant: 'Icon' } }, { variant: 'Icon', description: '', rect, url: '', scaleWithPage: true }],
    ['HTML', { HTML: { html: '<p>old</p>' } }, { variant: 'Embedded', description: '', html: '', rect, scaleWithPage: true }],
    ['OverlayText', { OverlayText: { text: 'kept?', fontSize: 24 } }, expect.objectContaining({ text: 'Enter Text', fontSize: 24 })],
    ['Path', { Path: { paths: [{ points: [{ x: 1, y: 1 }] }] } }, expect.objectContaining({ paths: [] })],
    // Another type's entry is not read.
    ['Rectangle', { Circle: { fill: '#0693E3' } }, { fill: '#FF6900', stroke: '#00000000', strokeWidth: 0, rect, scaleWithPage: true, belowContent: true }],
  ] as [EnhancedAnnotationType, AnnoPrefs | undefined, unknown][])('builds the data of a %s from its layers', (type, prefs, data) => {
    expect(make(type, prefs).data).toEqual(data);
  });
});

describe('version rules', () => {
  it.each([
    [{ type: 'Path', version: '3' }, true],
    [{ type: 'Rectangle', version: '4' }, true],
    [{ type: 'Text', version: '3' }, false],
    [{ type: 'Path', version: '2' }, false],
    // The notebook's test leaves a drawing without a version out, though the stage draws it by its type.
    [{ type: 'Path', version: null }, false],
    [{ type: undefined, version: '3' }, false],
  ])('%o is an item on a page: %s', (record, enhanced) => {
    expect(isEnhancedAnnotation(record)).toBe(enhanced);
  });

  it.each([
    [{ version: '3' }, '3'],
    [{ version: '2' }, '2'],
    [{ version: null }, '2'],
    [{}, '2'],
  ])('sends %o as version %s', (record, version) => {
    expect(sentVersion(record)).toBe(version);
  });
});
