import { describe, expect, test } from 'vitest';
import type { AnyFormElementInstance } from '../../model';
import { EditorStateToHtmlSchema, HtmlToEditorStateSchema } from '../../editor/schemas';
import { textOutline } from './textOutline';
import { richTextSchema, textSchema, validateRichText, validateText } from './textRules';

const element = (type: string, extra: Record<string, unknown>) => ({ id: 'q', type, extraAttributes: extra }) as unknown as AnyFormElementInstance;
const template = '<p>Name: </p>';

describe('the text outline', () => {
  test.each([
    ['two table cells', '<table><colgroup><col></colgroup><tbody><tr><td>A</td><td>B</td></tr></tbody></table>', 'A,B'],
    ['list items and a paragraph', '<ul><li> one  two </li><li>three</li></ul><p>four</p>', 'one two,three,four'],
    ['formats do not count', '<p><strong>Name:</strong> </p>', 'Name:'],
  ])('%s', (_name, html, outline) => expect(textOutline(html)).toBe(outline));
});

describe('what counts as answered', () => {
  const required = element('RichTextField', { required: true, defaultValue: template });
  const optional = element('RichTextField', { required: false, defaultValue: template });
  const text = element('TextField', { required: true });
  test.each([
    ['null', null, false, true],
    ['empty', '<p><br></p>', false, true],
    ['the template untouched', '<p>Name: </p>', false, true],
    ['the template only bolded', '<p><strong>Name:</strong></p>', false, true],
    ['a word added', '<p>Name: Ada</p>', true, true],
  ])('rich text, %s', (_name, value, whenRequired, whenOptional) => {
    expect(validateRichText(required, value)).toBe(whenRequired);
    expect(validateRichText(optional, value)).toBe(whenOptional);
    expect(richTextSchema(required).safeParse(value).success).toBe(whenRequired);
    expect(richTextSchema(optional).safeParse(value).success).toBe(whenOptional);
  });

  test('the schema messages', () => {
    expect(richTextSchema(required).safeParse(null).error?.issues[0]?.message).toBe('This field is required');
    expect(richTextSchema(required).safeParse('<p>Name: </p>').error?.issues[0]?.message).toBe('Edit the template text to answer this question');
    expect(textSchema(text).safeParse('').error?.issues[0]?.message).toBe('This field is required');
  });

  test.each([
    [null, false],
    ['', false],
    ['abc', true],
  ])('short text %j', (value, accepted) => {
    expect(validateText(text, value)).toBe(accepted);
    expect(textSchema(text).safeParse(value).success).toBe(accepted);
    expect(textSchema(element('TextField', {})).safeParse(value).success).toBe(true);
  });
});

describe('editor state conversions', () => {
  test('HTML to a state and back, images taken out', () => {
    const state = HtmlToEditorStateSchema.parse('<p>Hi <img src="https://example.org/x.png"></p>');
    const html = EditorStateToHtmlSchema.parse(state);
    expect(html).toContain('Hi');
    expect(html).not.toContain('<img');
  });

  test('text and nothing pass unchanged; anything else is refused with its text', () => {
    expect(EditorStateToHtmlSchema.parse('<p>x</p>')).toBe('<p>x</p>');
    expect(EditorStateToHtmlSchema.parse(undefined)).toBeUndefined();
    expect(EditorStateToHtmlSchema.safeParse(42).error?.issues[0]?.message).toBe('Invalid type for EditorStateToHtmlSchema. Expected EditorState, string, or undefined.');
  });
});
