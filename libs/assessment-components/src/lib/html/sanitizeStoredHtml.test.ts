import { describe, expect, it } from 'vitest';
import { EDITOR_CLASSES, LIST_TYPE_CLASSES } from './editorClasses';
import { sanitizeEditorHtml } from './sanitizeEditorHtml';
import { sanitizeStoredHtml } from './sanitizeStoredHtml';

const LINK = 'target="_blank" rel="noopener noreferrer"';

describe('stored HTML', () => {
  it.each([
    ['a script', '<p>Hi<script>alert(1)</script></p>', '<p>Hi</p>'],
    ['frames, objects, embeds, style sheets and font tags, keeping the text of the font', '<iframe src="https://x.example"></iframe><object></object><embed><style>p{}</style><font color="red">f</font>', 'f'],
    ['a form, keeping what it held', '<form action="https://x.example"><button>Go</button></form>', '<button>Go</button>'],
    ['handlers', '<p onclick="x()" onmouseover="y()" onload="z()">x</p>', '<p>x</p>'],
    ['a javascript: link', '<a href="javascript:alert(1)">x</a>', `<a ${LINK}>x</a>`],
    ['a javascript: link hidden by white space', '<a href=" java\nscript:alert(1)">x</a>', `<a ${LINK}>x</a>`],
    ['a relative link', '<a href="/settings">x</a>', `<a ${LINK}>x</a>`],
    ['a data: link', '<a href="data:text/html,hi">x</a>', `<a ${LINK}>x</a>`],
    ['positioned, offset, stacked and transformed styles', '<p style="color: red; position: fixed; top: 0; inset-inline-start: 0; z-index: 9; transform: scale(9); -webkit-transform: none; translate: 5px; font-size: 18px">x</p>', '<p style="color: red; font-size: 18px">x</p>'],
    ['a position hidden by a comment or an escape', '<p style="posi/**/tion: fixed; p\\osition: absolute; color: blue">x</p>', '<p style="color: blue">x</p>'],
    ['a style left empty', '<p style="position: absolute">x</p>', '<p>x</p>'],
    ['an overlay made of the page\'s own classes', '<div class="lmf-fixed lmf-inset-0 lmf-z-50 modal">x</div>', '<div>x</div>'],
    ['other classes beside the list classes', `<ol class="${LIST_TYPE_CLASSES.lowerAlpha} lmf-absolute"><li class="lmf-list-none">a</li></ol>`, `<ol class="${LIST_TYPE_CLASSES.lowerAlpha}"><li class="lmf-list-none">a</li></ol>`],
    ['an id that could capture the page\'s look-ups', '<div id="centered-toast-root">x</div>', '<div id="user-content-centered-toast-root">x</div>'],
    ['an id shown before, prefixed once', '<div id="user-content-x">x</div>', '<div id="user-content-x">x</div>'],
    ['attributes beyond the kept ones', '<li role="checkbox" aria-checked="true" aria-label="z" data-annotation-number="1" data-foo="2" title="t" lang="en">x</li>', '<li role="checkbox" aria-checked="true" data-annotation-number="1" title="t">x</li>'],
    ['an image\'s handler and a script address', '<img src="javascript:alert(1)" onerror="alert(1)"><img src="data:text/html;base64,AAAA">', '<img><img>'],
  ])('removes %s', (_, input, output) => {
    expect(sanitizeStoredHtml(input)).toBe(output);
  });

  it.each([
    ['web, mail and phone links, each opening away from the window', '<a href="https://example.org" target="_self">w</a><a href="mailto:a@b.example">m</a><a href="tel:+61">t</a>', `<a href="https://example.org" ${LINK}>w</a><a href="mailto:a@b.example" ${LINK}>m</a><a href="tel:+61" ${LINK}>t</a>`],
    ['a link without an address, made to open away too', '<a>x</a>', `<a ${LINK}>x</a>`],
    ['an image map\'s link, made to open away too', '<map name="m"><area href="https://example.org"></map>', `<map><area href="https://example.org" ${LINK}></map>`],
    ['a drawing\'s link, made to open away too', '<svg><a href="https://example.org"><text>x</text></a></svg>', `<svg><a href="https://example.org" ${LINK}><text>x</text></a></svg>`],
    ['images from the web and image data', '<img src="https://x.example/a.png"><img src="data:image/png;base64,AAAA">', '<img src="https://x.example/a.png"><img src="data:image/png;base64,AAAA">'],
    ['the annotation marks, table spans and list numbers', '<span data-annotation-id="a1" data-marker-number="2">x</span><table><tbody><tr><td colspan="2" rowspan="1">c</td></tr></tbody></table><ol start="3" type="a" reversed=""><li value="3">v</li></ol>', '<span data-annotation-id="a1" data-marker-number="2">x</span><table><tbody><tr><td colspan="2" rowspan="1">c</td></tr></tbody></table><ol start="3" type="a" reversed=""><li value="3">v</li></ol>'],
    ['a style\'s other declarations as they were written', "<p style=\"background: url('a;b.png'); color:#ef4444\">x</p>", "<p style=\"background: url('a;b.png'); color:#ef4444\">x</p>"],
    ['every class the editor writes', `<p class="${EDITOR_CLASSES.join(' ')}">x</p>`, `<p class="${EDITOR_CLASSES.join(' ')}">x</p>`],
  ])('keeps %s', (_, input, output) => {
    expect(sanitizeStoredHtml(input)).toBe(output);
  });

  it('drops the text sizes when asked, and the class attribute they leave empty', () => {
    expect(sanitizeStoredHtml('<p class="lmf-text-lg lmf-ml-6">a</p><p class="lmf-text-9xl">b</p>', { stripTextSizeClasses: true })).toBe('<p class="lmf-ml-6">a</p><p>b</p>');
    expect(sanitizeStoredHtml('<p class="lmf-text-lg">a</p>')).toBe('<p class="lmf-text-lg">a</p>');
  });
});

describe('the form rich texts are compared in', () => {
  it.each([
    ['a span keeps only its colour', '<span style="color: red; position: absolute; left: 0">x</span>', '<span style="color: red">x</span>'],
    ['a link goes, its text stays', '<p>see <a href="https://x.example">this</a></p>', '<p>see this</p>'],
    ['other tags go, their text stays, white space collapses', '<div>  a\n\n <b>b</b></div><p class="x" id="y">c</p>', 'a b<p>c</p>'],
    ['table spans stay', '<table><tbody><tr><td colspan="2" class="c">x</td></tr></tbody></table>', '<table><tbody><tr><td colspan="2">x</td></tr></tbody></table>'],
  ])('%s', (_, input, output) => {
    expect(sanitizeEditorHtml(input)).toBe(output);
  });
});
