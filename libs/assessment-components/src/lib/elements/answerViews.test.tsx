import { render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { presignedUrlFor } from './presignedUrl';
import { answerRenderers, registerAnswerRenderer, renderAnswer } from './renderAnswer';
import { imageSizeClass, videoSize } from './sizes';
import { element, answer, uploadDoc } from './testRecords';
import { elementComponentOf, UnregisteredElement } from './UnregisteredElement';

const drawn = (node: React.ReactNode) => render(<div>{node}</div>).container.firstElementChild!;

describe('stored answers', () => {
  afterEach(() => answerRenderers.clear());
  const docs = [uploadDoc('u1', { origFileName: 'essay.pdf', presignedURL: 'http://api.test/attempt-files/u1?signature=s' })];

  it.each([
    ['a ticked box', 'CheckboxField', true, 'Checked'],
    ['an unticked box', 'CheckboxField', null, 'Unchecked'],
    ['a slider without a value', 'SliderField', null, 'No answer provided'],
    ['a slider value', 'SliderField', 40, '40'],
    ['a number', 'NumberField', 0, '0'],
    ['a date that is none', 'DateField', 'soon', 'No date'],
    ['a date range without a start', 'DateRangeField', { to: '2026-03-01' }, 'No date range'],
    ['rich text in a text area', 'TextAreaField', '<p>Rivers <strong>flow</strong></p>', 'Rivers flow'],
    ['no files', 'FileUpload', [], 'No files uploaded'],
    ['a file unknown to the documents', 'FileUpload', ['gone'], 'File not found'],
    ['an unknown type as JSON', 'MixingBoardField', { faders: [1, 2] }, '"faders"'],
  ])('shows %s', (_, type, value, text) => {
    expect(drawn(renderAnswer(element({ type }), value, docs))).toHaveTextContent(text);
  });

  it('shows a date and a date range in the user\'s locale', () => {
    const day = new Date('2026-03-01T00:00:00').toLocaleDateString();
    const next = new Date('2026-03-05T00:00:00').toLocaleDateString();
    expect(drawn(renderAnswer(element({ type: 'DateRangeField' }), { from: '2026-03-01T00:00:00', to: '2026-03-05T00:00:00' }))).toHaveTextContent(`${day} - ${next}`);
    expect(drawn(renderAnswer(element({ type: 'DateRangeField' }), { from: '2026-03-01T00:00:00' }))).toHaveTextContent(new RegExp(`^${day.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&')}$`));
  });

  it('links an uploaded file by its signed address', () => {
    render(<div>{renderAnswer(element({ type: 'FileUpload' }), ['u1'], docs)}</div>);
    expect(screen.getByRole('link', { name: 'essay.pdf' })).toHaveAttribute('href', docs[0]!.presignedURL);
  });

  it('prefers the renderer a type registered, the latest one', () => {
    registerAnswerRenderer('TextField', () => 'first');
    registerAnswerRenderer('TextField', (value) => `latest: ${String(value)}`);
    expect(drawn(renderAnswer(element({}), 'x'))).toHaveTextContent('latest: x');
  });

  it('draws an element without an object as a notice naming its type, with its answer', () => {
    const hangman = element({ type: 'HangmanField' });
    expect(elementComponentOf('HangmanField', 'reviewComponent')).toBe(UnregisteredElement);
    render(<UnregisteredElement elementInstance={hangman} studentAnswer={answer({ answer: 'RIVER' })} />);
    expect(screen.getByRole('note')).toHaveTextContent('This element cannot be shown here: HangmanField');
    expect(screen.getByRole('note')).toHaveTextContent('RIVER');
  });
});

describe('file addresses', () => {
  const docs = [uploadDoc('u1', { presignedURL: 'https://files.test/u1' }), uploadDoc('u2')];
  it.each([
    ['the signed address of a known file', 'u1', 'file', 'https://files.test/u1'],
    ['an id that is a web address', 'https://cdn.test/a.pdf', 'file', 'https://cdn.test/a.pdf'],
    ['a known file without an address', 'u2', 'file', undefined],
    ['an unknown id', 'u9', 'file', undefined],
    ['a script address', 'javascript:alert(1)', 'file', undefined],
    ['one of the page\'s own addresses', '/settings', 'file', undefined],
    ['image data for an image', 'data:image/png;base64,AAAA', 'image', 'data:image/png;base64,AAAA'],
    ['image data for a file', 'data:image/png;base64,AAAA', 'file', undefined],
  ] as const)('%s', (_, id, kind, expected) => {
    expect(presignedUrlFor(id, docs, kind)).toBe(expected);
  });

  it('falls back without a list of documents too', () => {
    expect(presignedUrlFor('https://cdn.test/a.pdf', undefined)).toBe('https://cdn.test/a.pdf');
  });
});

describe('media sizes', () => {
  it.each([
    ['a "huge" image, bounded as small', 'huge', imageSizeClass('small')],
    ['an image without a size, bounded as medium', undefined, imageSizeClass('medium')],
  ])('%s', (_, size, expected) => {
    expect(imageSizeClass(size)).toBe(expected);
  });

  it('bounds each size by the window width', () => {
    expect(imageSizeClass('small')).toContain('lmf-h-20 lmf-max-w-40');
    expect(imageSizeClass('large')).toContain('md:lmf-h-64 md:lmf-max-w-[512px]');
    expect(videoSize('huge')).toEqual({ width: 455, height: 256 });
    expect(videoSize('original')).toEqual({ width: 854, height: 480 });
  });
});
