import { describe, expect, it } from 'vitest';
import { toolGates, type ToolGateInput } from './toolGates';

const pdf: ToolGateInput = { documentType: 'PDF', fileType: 'PDF', readerViewOpen: false, pdfOpen: true, epubShowing: false, version: '3', modules: ['Drawing', 'Immersive'], printable: false };

describe('toolGates', () => {
  it.each<[string, Partial<ToolGateInput>, Partial<ReturnType<typeof toolGates>>]>([
    ['a PDF with every module and version 3', {}, { draw: true, immersiveReader: true, print: false, bookmarks: true, search: true, notebook: true }],
    ['Media alone opens drawing', { modules: ['Media'] }, { draw: true, immersiveReader: false }],
    ['HTML_LEX alone opens drawing', { modules: ['HTML_LEX'] }, { draw: true }],
    ['no saved view state: no drawing', { version: undefined, modules: ['Media'] }, { draw: false }],
    ['version 2: no drawing', { version: '2' }, { draw: false }],
    ['reader view open: no drawing', { readerViewOpen: true }, { draw: false, immersiveReader: true }],
    ['an EPUB document never draws', { documentType: 'EPUB', fileType: 'EPUB', epubShowing: true }, { draw: false, immersiveReader: true }],
    ['an EPUB not yet showing has no reader view', { documentType: 'EPUB', fileType: 'EPUB', epubShowing: false }, { immersiveReader: false }],
    ['a PDF not open yet has no reader view', { pdfOpen: false }, { immersiveReader: false }],
    ['modules without Immersive: no reader view', { modules: ['TTS', 'Drawing'] }, { immersiveReader: false }],
    ['modules are names, matched exactly', { modules: ['immersive'] }, { immersiveReader: false }],
    ['no module list: no reader view and no drawing', { modules: undefined }, { immersiveReader: false, draw: false }],
    ['a printable book prints', { printable: true }, { print: true }],
    ['media: only the notebook', { documentType: 'PLAYER', fileType: 'PLAYER' }, { draw: false, immersiveReader: false, bookmarks: false, search: false, notebook: true }],
    ['an unknown file: nothing', { documentType: '', fileType: 'UNKNOWN' }, { bookmarks: false, search: false, notebook: false }],
  ])('%s', (_case, change, expected) => {
    expect(toolGates({ ...pdf, ...change })).toMatchObject(expected);
  });
});
