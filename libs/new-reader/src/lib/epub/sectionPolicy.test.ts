import { describe, expect, it } from 'vitest';
import { disarmSection, SECTION_POLICY } from './sectionPolicy';

const parse = (text: string) => new DOMParser().parseFromString(text, 'application/xhtml+xml');

describe('disarming a section', () => {
  it('removes scripts, handlers and refreshes and puts the policy first in the head', () => {
    const doc = parse(`<?xml version="1.0"?>
<html xmlns="http://www.w3.org/1999/xhtml" xmlns:svg="http://www.w3.org/2000/svg">
<head><script>alert(1)</script><meta http-equiv=" Refresh " content="0; url=https://example.org/"/><meta charset="utf-8"/><title>T</title></head>
<body onload="alert(2)"><p onclick="alert(3)" ONMOUSEOVER="alert(4)" class="kept">Text</p>
<svg:svg><svg:script>alert(5)</svg:script><svg:rect onmouseover="alert(6)"/></svg:svg>
<a href="chapter-2.xhtml">next</a></body></html>`);
    disarmSection(doc);
    const text = new XMLSerializer().serializeToString(doc);
    expect(text).not.toMatch(/script>|alert|example\.org/);
    expect(doc.querySelector('meta[charset]')).not.toBeNull();
    expect(doc.querySelector('p')!.getAttribute('class')).toBe('kept');
    const first = doc.querySelector('head')!.firstElementChild!;
    expect([first.localName, first.getAttribute('http-equiv'), first.getAttribute('content')]).toEqual([
      'meta',
      'Content-Security-Policy',
      SECTION_POLICY,
    ]);
  });

  it('gives a section without a head one', () => {
    const doc = parse('<html xmlns="http://www.w3.org/1999/xhtml"><body><p>Text</p></body></html>');
    disarmSection(doc);
    expect(doc.documentElement.firstElementChild!.localName).toBe('head');
    expect(doc.querySelector('head > meta')!.getAttribute('content')).toBe(SECTION_POLICY);
  });

  it('leaves nothing that turns into markup when the section is read as HTML in its frame', () => {
    const doc = parse(`<?xml version="1.0"?>
<?stylesheet ><meta http-equiv="refresh" content="0; url=https://example.org/pi"> ?>
<html xmlns="http://www.w3.org/1999/xhtml"><head><title>T</title>
<style><!-- p { color: red } --></style><style><![CDATA[ h1 { color: blue } ]]></style>
<style><!-- </style><meta http-equiv="refresh" content="0; url=https://example.org/style"> --></style></head><body>
<pre><![CDATA[ ><meta http-equiv="refresh" content="0; url=https://example.org/cdata"> a < b ]]></pre>
<p><!--><meta http-equiv="refresh" content="0; url=https://example.org/comment">--></p>
</body></html>`);
    disarmSection(doc);
    const framed = new DOMParser().parseFromString(new XMLSerializer().serializeToString(doc), 'text/html');
    expect(framed.querySelectorAll('meta[http-equiv="refresh"]')).toHaveLength(0);
    expect(framed.querySelector('pre')!.textContent).toContain('a < b');
    // A book's style sheets, often wrapped so, still apply.
    expect(Array.from(framed.querySelectorAll('style'), (style) => style.textContent)).toEqual(expect.arrayContaining([
      expect.stringContaining('p { color: red }'),
      expect.stringContaining('h1 { color: blue }'),
    ]));
  });
});
