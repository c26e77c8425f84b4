import { describe, expect, it } from 'vitest';
import { findInlineScripts } from './inlineScripts';

const page = (head: string, body = '') => `<!doctype html><html><head>${head}</head><body>${body}</body></html>`;

describe('findInlineScripts', () => {
  it.each([
    ['the built page: script files and a style sheet', page('<script type="module" crossorigin src="/assets/index-1a2b3c4d.js"></script><link rel="stylesheet" href="/assets/index.css"><style>body{margin:0}</style>', '<div id="root" style="color:red"></div>'), []],
    ['an inline module script', page('<script type="module">import "/x.js"</script>'), ['<script> without src']],
    ['an empty inline script', page('<script></script>'), ['<script> without src']],
    ['an inline script in the body', page('', '<p>text<script>go()</script></p>'), ['<script> without src']],
    ['an inline script inside a template', page('', '<template><script>go()</script></template>'), ['<script> without src']],
    ['inline event handlers, in any case, on HTML and SVG', page('', '<img src="a.png" ONERROR="go()"><svg><circle onload="go()"/></svg>'), ['onerror on <img>', 'onload on <circle>']],
    ['javascript: addresses, however they are spelled', page('', '<a href="  JavaScript:go()">a</a><iframe src="java\tscript:go()"></iframe><form action="javascript:go()"><button formaction="javascript:go()">b</button></form>'), ['javascript: address in href of <a>', 'javascript: address in src of <iframe>', 'javascript: address in action of <form>', 'javascript: address in formaction of <button>']],
    ['text that only looks like script', page('', '<p title="onclick">javascript: go()</p><a href="/javascript:go">a</a><a data-x="javascript:go()">b</a>'), []],
  ])('%s', (_name, html, found) => {
    expect(findInlineScripts(html)).toEqual(found);
  });
});
