import { describe, expect, it } from 'vitest';
import { convertLegacyEmoticons, emojiFromImageUrl } from './legacyEmoticons';
import { sanitizeAnnotationHtml, sanitizeTextBoxHtml } from './sanitizeAnnotationHtml';

describe('a note’s HTML', () => {
  it.each([
    ['drops a script and its content, keeps the text', '<p>Hi<script>alert(1)</script> there</p>', '<p>Hi there</p>'],
    ['drops style, textarea and option content', '<p>a<style>p{}</style><textarea>t</textarea><select><option>o</option></select>b</p>', '<p>ab</p>'],
    ['keeps the text of an unknown tag', '<p><font color="red">red</font> <mark>m</mark></p>', '<p>red m</p>'],
    ['drops event handlers', '<p onclick="x()" class="lmf-mb-1">t</p>', '<p class="lmf-mb-1">t</p>'],
    ['drops an attribute of another tag', '<p src="https://a.example/x" colspan="2">t</p>', '<p>t</p>'],
    ['keeps table attributes', '<table><tbody><tr><td colspan="2" rowspan="1" scope="row">c</td></tr></tbody></table>', '<table><tbody><tr><td colspan="2" rowspan="1" scope="row">c</td></tr></tbody></table>'],
    ['keeps list numbering', '<ol start="3" type="a"><li value="4">x</li></ol>', '<ol start="3" type="a"><li value="4">x</li></ol>'],
  ])('%s', (_, html, expected) => {
    expect(sanitizeAnnotationHtml(html)).toBe(expected);
  });

  it.each([
    ['position, offsets and z-index go', 'position: absolute; top: 0; z-index: 50; color: red', 'color: red'],
    ['opacity and transforms go', 'opacity: 0; transform: scale(9); font-weight: bold', 'font-weight: bold'],
    ['a size computed with calc goes', 'font-size: calc(100vh * 3)', undefined],
    ['a width in character units goes', 'width: 40ch', undefined],
    ['a font size in pixels stays', 'font-size: 18px', 'font-size: 18px'],
    ['a named colour and an 8-digit hex stay', 'color: rebeccapurple; background-color: #ff000080', 'color: rebeccapurple; background-color: #ff000080'],
    ['rgb and hsl colours stay, a url does not', 'color: rgb(1, 2, 3 / 50%); border-color: hsl(120deg 50% 50%); background-color: url(x)', 'color: rgb(1, 2, 3 / 50%); border-color: hsl(120deg 50% 50%)'],
    ['an emoticon picture on the content host stays', "background: url('https://cdnjs.cloudflare.com/ajax/libs/emojione/2.0.1/assets/svg/1f600.svg') no-repeat 0 0", "background: url('https://cdnjs.cloudflare.com/ajax/libs/emojione/2.0.1/assets/svg/1f600.svg') no-repeat 0 0"],
    ['a picture anywhere else goes', 'background: url(https://evil.example/ajax/libs/emojione/x.svg)', undefined],
    ['display keeps only its listed values', 'display: block; display: flex; display: none', 'display: block; display: none'],
    ['margins keep negative values, text alignment its words', 'margin: -4px 0; text-align: justify; text-align: -webkit-center', 'margin: -4px 0; text-align: justify'],
    ['lower-case only where the rule says so', 'vertical-align: Middle; white-space: nowrap; border-style: solid dashed', 'white-space: nowrap; border-style: solid dashed'],
    ['font family with quotes and commas stays, a bracket does not', `font-family: "Open Sans", sans-serif; font-family: x(1)`, 'font-family: "Open Sans", sans-serif'],
    ['font weights and styles keep their words', 'font-weight: 700; font-weight: heavy; font-style: oblique', 'font-weight: 700; font-style: oblique'],
  ])('inline style: %s', (_, style, kept) => {
    const out = sanitizeAnnotationHtml(`<span style="${style.replace(/"/g, '&quot;')}">t</span>`);
    const span = new DOMParser().parseFromString(out, 'text/html').body.firstElementChild!;
    expect(span.getAttribute('style') ?? undefined).toBe(kept);
  });

  it.each([
    ['an https link', '<a href="https://example.com/a">x</a>', 'https://example.com/a'],
    ['a mailto link', '<a href="mailto:a@b.example">x</a>', 'mailto:a@b.example'],
    ['a tel link', '<a href="tel:+6112345">x</a>', 'tel:+6112345'],
    ['a script link', '<a href="javascript:alert(1)">x</a>', null],
    ['a script link in another case with spaces', '<a href=" JavaScript:alert(1)">x</a>', null],
    ['a data link', '<a href="data:text/html,hi">x</a>', null],
    ['a protocol-relative link', '<a href="//evil.example/x">x</a>', null],
    ['a relative link', '<a href="/read/1">x</a>', null],
  ])('href: %s', (_, html, href) => {
    const a = new DOMParser().parseFromString(sanitizeAnnotationHtml(html), 'text/html').querySelector('a')!;
    expect(a.getAttribute('href')).toBe(href);
  });

  it.each([
    ['a data image', 'data:image/png;base64,iVBORw0KGgo=', true],
    ['an https image', 'https://example.com/a.png', true],
    ['a script image', 'javascript:alert(1)', false],
    ['a protocol-relative image', '//example.com/a.png', false],
  ])('img src: %s', (_, src, kept) => {
    const img = new DOMParser().parseFromString(sanitizeAnnotationHtml(`<img src="${src}" alt="a" onerror="x()">`), 'text/html').querySelector('img')!;
    expect(img.hasAttribute('src')).toBe(kept);
    expect(img.hasAttribute('onerror')).toBe(false);
  });

  it.each([
    ['YouTube over https', 'https://www.youtube.com/embed/abcdefghijk', true],
    ['Vimeo’s player over https', 'https://player.vimeo.com/video/123', true],
    ['YouTube over http', 'http://www.youtube.com/embed/abcdefghijk', false],
    ['another host', 'https://evil.example/embed', false],
    ['a host that only ends in the name', 'https://www.youtube.com.evil.example/embed', false],
    ['a relative address', '/embed/youtube.html?v=abcdefghijk', false],
    ['no address', '', false],
  ])('iframe: %s', (_, src, kept) => {
    const out = sanitizeAnnotationHtml(`<p>before</p><iframe src="${src}" width="560" onload="x()" allowfullscreen>inside</iframe><p>after</p>`);
    const frame = new DOMParser().parseFromString(out, 'text/html').querySelector('iframe');
    expect(frame !== null).toBe(kept);
    if (frame) expect(frame.getAttribute('onload')).toBeNull();
    expect(out).toContain('<p>before</p>');
    expect(out).toContain('<p>after</p>');
    if (!kept) expect(out).not.toContain('inside');
  });

  it('sends every link outside the reader, whatever it carried', () => {
    const out = sanitizeAnnotationHtml('<a href="https://example.com" target="_self" rel="opener">x</a><a name="n">y</a>');
    const [link, anchor] = Array.from(new DOMParser().parseFromString(out, 'text/html').querySelectorAll('a'));
    expect(link!.getAttribute('target')).toBe('_blank');
    expect(link!.getAttribute('rel')).toBe('noopener noreferrer');
    expect(anchor!.hasAttribute('target')).toBe(false);
  });

  it('takes a missing note as empty', () => {
    expect(sanitizeAnnotationHtml(undefined)).toBe('');
    expect(sanitizeAnnotationHtml(null)).toBe('');
  });
});

describe('a text box’s HTML', () => {
  it.each([
    ['keeps bold, italic and lists as tags, not classes or styles', '<p class="x" style="color:red"><b>b</b> <i>i</i></p><ul><li>l</li></ul>', '<p><b>b</b> <i>i</i></p><ul><li>l</li></ul>'],
    ['drops a span but keeps its text', '<p><span style="font-size:40px">big</span></p>', '<p>big</p>'],
    ['drops a script and its content', '<p>a<script>x()</script></p>', '<p>a</p>'],
    ['keeps an ftp link and its target', '<a href="ftp://f.example/x" target="_self" name="n" class="c">f</a>', '<a href="ftp://f.example/x" target="_self" name="n">f</a>'],
    ['keeps a protocol-relative link', '<a href="//cdn.example/x">c</a>', '<a href="//cdn.example/x">c</a>'],
    ['drops a script link', '<a href="javascript:x()">j</a>', '<a>j</a>'],
    ['keeps an iframe without its address', '<iframe src="https://evil.example"></iframe>', '<iframe></iframe>'],
    ['drops an image', '<p><img src="https://a.example/a.png">t</p>', '<p>t</p>'],
  ])('%s', (_, html, expected) => {
    expect(sanitizeTextBoxHtml(html)).toBe(expected);
  });
});

describe('legacy emoticons', () => {
  const picture = (name: string) => `<span class="fr-emoticon" style="background: url(https://cdnjs.cloudflare.com/ajax/libs/emojione/2.0.1/assets/svg/${name})">&nbsp;</span>`;

  it.each([
    ['an emoji as text stays that emoji', '<p>a<span class="fr-emoticon">😀</span>b</p>', '<p>a😀b</p>'],
    ['an empty one with a picture becomes its emoji', `<p>${picture('1f600.svg')}</p>`, '<p>😀</p>'],
    ['a sequence of code points becomes the family', `<p>${picture('1f468-200d-1f469-200d-1f467.svg')}</p>`, '<p>👨‍👩‍👧</p>'],
    ['one with neither becomes nothing', '<p>a<span class="fr-emoticon" style="color:red"> </span>b</p>', '<p>ab</p>'],
  ])('%s', (_, html, expected) => {
    expect(convertLegacyEmoticons(html)).toBe(expected);
  });

  it('passes a note without emoticons through byte for byte', () => {
    const html = '<P CLASS=x>Unclosed <b>tags & "quotes"  stay<br/>';
    expect(convertLegacyEmoticons(html)).toBe(html);
    expect(convertLegacyEmoticons('')).toBe('');
  });

  it.each([
    ['/1f600.PNG', '😀'],
    ['no picture', undefined],
    ['/110000.svg', undefined],
    ['/d800.svg', undefined],
  ])('reads the code points of %s', (value, emoji) => {
    expect(emojiFromImageUrl(value)).toBe(emoji);
  });
});
