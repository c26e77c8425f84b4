import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { HtmlContent, unwrapInlineParagraph } from './HtmlContent';

const drawn = (element: React.ReactElement) => render(element).container;

describe('HtmlContent', () => {
  it('shows the fallback text when there is no HTML, in a contained box', () => {
    const box = drawn(<HtmlContent html="" fallbackText="No answer" className="extra" />).firstElementChild as HTMLElement;
    expect(box.tagName).toBe('DIV');
    expect(box).toHaveTextContent('No answer');
    expect(box).toHaveClass('lmf-relative', 'extra');
    expect(box.style.contain).toBe('paint');
    expect(box.style.isolation).toBe('isolate');
  });

  it.each([
    ['<p>Text</p>', 'Text'],
    ['  <p class="lmf-text-lg">Big</p> ', 'Big'],
    ['<p>One</p><p>Two</p>', 'One</p><p>Two'],
    ['plain', 'plain'],
  ])('takes the paragraph off %j when inline', (html, source) => {
    expect(unwrapInlineParagraph(html)).toBe(source);
  });

  it('draws inline text as a span with its class', () => {
    const span = drawn(<HtmlContent html="<p>Text</p>" inline className="label" />).firstElementChild!;
    expect(span.outerHTML).toBe('<span class="label">Text</span>');
  });

  it('never lets a script, handler or script address through', () => {
    const box = drawn(<HtmlContent html={'<p onclick="alert(1)">a</p><img src=x onerror="alert(1)"><a href="javascript:alert(1)">b</a><script>alert(2)</script>'} />);
    expect(box.querySelector('script')).toBeNull();
    expect(box.querySelector('[onclick], [onerror]')).toBeNull();
    expect(box.querySelector('a')!.getAttribute('href')).toBeNull();
    expect(box.querySelector('a')).toHaveAttribute('target', '_blank');
  });

  it.each([
    ['a paragraph', '<p>x</p>', 'p', 'lmf-mb-2'],
    ['a bullet list', '<ul><li>x</li></ul>', 'ul', 'lmf-ml-6 lmf-mb-2 lmf-list-[disc]'],
    ['a numbered list of type "a"', '<ol type="a"><li>x</li></ol>', 'ol', 'lmf-ml-6 lmf-mb-2 lmf-list-[lower-alpha]'],
    ['a numbered list of type "I"', '<ol type="I"><li>x</li></ol>', 'ol', 'lmf-ml-6 lmf-mb-2 lmf-list-[upper-roman]'],
    ['a numbered list of an unknown type', '<ol type="z"><li>x</li></ol>', 'ol', 'lmf-ml-6 lmf-mb-2 lmf-list-[decimal]'],
    ['a table', '<table><tbody><tr><td>x</td></tr></tbody></table>', 'table', 'lmf-w-full lmf-border-collapse lmf-my-2'],
    ['a cell of a plain table', '<table><tbody><tr><td>x</td></tr></tbody></table>', 'td', 'lmf-border lmf-border-solid lmf-border-border lmf-px-2 lmf-py-1 lmf-align-top lmf-text-left'],
  ])('gives %s without a look of its own the default look', (_, html, selector, classes) => {
    expect(drawn(<HtmlContent html={html} />).querySelector(selector)!.getAttribute('class')).toBe(classes);
  });

  it.each([
    ['a paragraph with a style', '<p style="color: red">x</p>', 'p', null],
    ['a list with the editor\'s class', '<ol class="lmf-ml-6 lmf-mb-1 lmf-list-[upper-alpha]"><li>x</li></ol>', 'ol', 'lmf-ml-6 lmf-mb-1 lmf-list-[upper-alpha]'],
    ['a cell of a table that has its own class', '<table class="lmf-text-sm"><tbody><tr><td>x</td></tr></tbody></table>', 'td', null],
    ['a cell of a row that has its own style', '<table><tbody><tr style="height: 40px"><td>x</td></tr></tbody></table>', 'td', null],
  ])('leaves %s with its own look', (_, html, selector, classes) => {
    expect(drawn(<HtmlContent html={html} />).querySelector(selector)!.getAttribute('class')).toBe(classes);
  });

  it('gives an element whose only class was dropped the default look, and drops text sizes when asked', () => {
    expect(drawn(<HtmlContent html={'<p class="lmf-fixed">x</p>'} />).querySelector('p')).toHaveClass('lmf-mb-2');
    expect(drawn(<HtmlContent html={'<p class="lmf-text-2xl">x</p>'} stripTextSizeClasses />).querySelector('p')).toHaveAttribute('class', 'lmf-mb-2');
  });
});
