// The web application's embed page for YouTube videos, framed by the reader's players: it is served
// from the application's real web origin, which YouTube wants as the referrer of an embed. It takes one
// id and frames YouTube's privacy-enhanced player with it, or says the id is not one.

const VIDEO_ID = /^[A-Za-z0-9_-]{11}$/;
const PLAYER_HOST = 'https://www.youtube-nocookie.com';

export function showVideo(document: Document, query: string): void {
  const id = new URLSearchParams(query).get('v');
  const body = document.body;
  body.replaceChildren();
  if (!id || !VIDEO_ID.test(id)) {
    const message = document.createElement('div');
    message.className = 'invalid';
    message.textContent = 'Invalid video id.';
    body.append(message);
    return;
  }
  const frame = document.createElement('iframe');
  frame.src = `${PLAYER_HOST}/embed/${id}`;
  frame.title = 'YouTube video';
  frame.allow = 'autoplay; fullscreen; picture-in-picture';
  frame.allowFullscreen = true;
  body.append(frame);
}

if (typeof document !== 'undefined' && document.body) showVideo(document, window.location.search);
