import { describe, expect, it } from 'vitest';
import { mediaRatioOf, setMeasuredRatio } from './measuredRatios';
import { canPlayMedia, checkURLForMediaType, extractVimeoId, extractYouTubeId, isAudioUrl, isYouTubeShort } from './mediaRules';

describe('the kind of an address', () => {
  it.each([
    ['an upper-case MP4 with a query', 'https://files.example/clip.MP4?token=1', { type: 'VIDEO', format: 'MP4' }],
    ['a JPEG', 'https://files.example/a/b.jpeg#x', { type: 'IMAGE', format: 'JPEG' }],
    ['a PDF', 'https://files.example/book.pdf', { type: 'PDF', format: 'PDF' }],
    ['an M4A', 'https://files.example/talk.m4a', { type: 'AUDIO', format: 'M4A' }],
    ['a short YouTube link', 'https://youtu.be/dQw4w9WgXcQ', { type: 'VIDEO', format: 'YouTube Video' }],
    ['a YouTube page on a country domain', 'https://www.youtube.co.uk/watch?v=dQw4w9WgXcQ', { type: 'VIDEO', format: 'YouTube Video' }],
    ['a Vimeo page with a port', 'https://vimeo.com:443/123', { type: 'VIDEO', format: 'Vimeo Video' }],
    ['an address without a scheme', 'vimeo.com/123', { type: 'VIDEO', format: 'Vimeo Video' }],
    ['another site', 'https://www.example.org/watch?v=1', { type: 'EXTERNAL', format: 'External Resource' }],
    ['a host that only contains the name', 'https://youtube.example.com/x', { type: 'EXTERNAL', format: 'External Resource' }],
  ])('%s', (_, address, kind) => {
    expect(checkURLForMediaType(address)).toEqual(kind);
  });

  it('gives nothing for no address', () => {
    expect(checkURLForMediaType('')).toBeUndefined();
    expect(checkURLForMediaType(undefined)).toBeUndefined();
  });
});

describe('YouTube and Vimeo addresses', () => {
  it.each([
    ['a watch link', 'https://www.youtube.com/watch?v=dQw4w9WgXcQ', 'dQw4w9WgXcQ', false],
    ['a watch link with other parameters first', 'https://www.youtube.com/watch?feature=share&t=3&v=dQw4w9WgXcQ', 'dQw4w9WgXcQ', false],
    ['an embed link', 'https://www.youtube.com/embed/a_b-c1d2e3f', 'a_b-c1d2e3f', false],
    ['a Shorts link', 'https://www.youtube.com/shorts/abcdefghijk', 'abcdefghijk', true],
    ['a short link', 'https://youtu.be/abcdefghijk?t=1', 'abcdefghijk', false],
    ['a ten-character id', 'https://youtu.be/abcdefghij', undefined, false],
    ['another site', 'https://example.com/watch?v=dQw4w9WgXcQ', undefined, false],
  ])('%s', (_, address, id, short) => {
    expect(extractYouTubeId(address)).toBe(id);
    expect(isYouTubeShort(address)).toBe(short);
  });

  it.each([
    ['https://vimeo.com/76979871', '76979871'],
    ['https://player.vimeo.com/video/76979871?h=1', '76979871'],
    ['http://vimeo.com/76979871', undefined],
    ['https://vimeo.com/channels/staffpicks', undefined],
    ['https://vimeo.com.evil.example/1', undefined],
  ])('Vimeo %s', (address, id) => {
    expect(extractVimeoId(address)).toBe(id);
  });
});

describe('what can be played', () => {
  it.each([
    ['a video file', 'https://files.example/clip.webm', true],
    ['an audio file with a query', ' http://files.example/a.mp3?x=1 ', true],
    ['a YouTube Shorts link', 'https://www.youtube.com/shorts/abcdefghijk', true],
    ['a Vimeo video', 'https://vimeo.com/76979871', true],
    ['a script scheme ending .mp4', 'javascript:alert(1)//.mp4', false],
    ['a data address ending .mp4', 'data:video/mp4;base64,AAAA.mp4', false],
    ['a relative file', '/media/clip.mp4', false],
    ['another site’s video page', 'https://www.dailymotion.com/video/x7tgad0', false],
    ['a stream that needs a script from elsewhere', 'https://files.example/live.m3u8', false],
    ['a page', 'https://example.com/', false],
  ])('%s', (_, address, playable) => {
    expect(canPlayMedia(address)).toBe(playable);
  });

  it.each([
    ['https://a.example/x.MP3', true],
    ['https://a.example/x.mp3?x=1', false],
    ['https://a.example/x.mp4', false],
  ])('audio by its ending: %s', (address, audio) => {
    expect(isAudioUrl(address)).toBe(audio);
  });
});

describe('the ratio a clip keeps', () => {
  it.each([
    ['a YouTube Shorts link', { url: 'https://www.youtube.com/shorts/abcdefghijk', variant: 'Embedded' }, 9 / 16],
    ['a YouTube watch link', { url: 'https://youtu.be/abcdefghijk', variant: 'Embedded' }, 16 / 9],
    ['a clip shown as an icon', { url: 'https://youtu.be/abcdefghijk', variant: 'Icon' }, undefined],
    ['an audio file', { url: 'https://a.example/a.wav', variant: 'Embedded' }, undefined],
    ['an mp3 with a query keeps 16:9', { url: 'https://a.example/a.mp3?x=1', variant: 'Embedded' }, 16 / 9],
    ['an unmeasured video', { url: 'https://a.example/new.mp4', variant: 'Embedded' }, 16 / 9],
  ])('%s', (_, data, ratio) => {
    expect(mediaRatioOf(data)).toBe(ratio);
  });

  it('takes a video file’s measured ratio, ignoring nonsense and near repeats', () => {
    const url = 'https://a.example/portrait.mp4';
    setMeasuredRatio(url, 0.75);
    setMeasuredRatio(url, Number.NaN);
    setMeasuredRatio(url, -1);
    setMeasuredRatio('', 2);
    expect(mediaRatioOf({ url, variant: 'Embedded' })).toBe(0.75);
    setMeasuredRatio(url, 0.7505);
    expect(mediaRatioOf({ url, variant: 'Embedded' })).toBe(0.75);
  });
});
