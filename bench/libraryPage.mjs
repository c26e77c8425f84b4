// What the benchmarks of the library page share: the teacher of the large library signed in (over HTTP
// into local storage, or on the accounts server's form), and the scroll of the clouds list to its end.
import { storedUser } from '../e2e/page/harness/session.ts';
import { DEFAULT_DEMO_PASSWORD } from '../servers/src/index.ts';

export const TEACHER = 'tessa.morgan@riverbend.example';
const DEMO_PASSWORD = process.env.LMF_DEMO_PASSWORD || DEFAULT_DEMO_PASSWORD;
// A fast fling: 200 px a frame is 12,000 px a second at 60 Hz.
export const SCROLL_STEP_PX = 200;

export const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(q * xs.length))];
export const ms = (x) => `${x.toFixed(1)} ms`;

/** The teacher signed in over HTTP, as the sign-in client keeps the user in local storage. */
export async function storedTeacher(servers) {
  const answer = await fetch(`${servers.urls.control}/control/tokens`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email: TEACHER }),
  });
  return storedUser((await answer.json()).result);
}

/** Outside the shell the page signs in on the accounts server's own form. */
export async function signInOnForm(page, servers, email = TEACHER) {
  await page.goto(`${servers.urls.page}/`);
  await page.getByLabel('Email').fill(email);
  await page.getByLabel('Password').fill(DEMO_PASSWORD);
  await page.getByRole('button', { name: 'Sign in' }).click();
  await page.getByRole('heading', { name: 'My clouds' }).waitFor({ timeout: 60_000 });
}

// In the page: scrolls the clouds list (#scroll-container, or a static page's) to its end, `stepPx` a frame,
// and with `back` to the top again, `times` times; answers each frame's time.
export const scrollThrough = ({ stepPx, times = 1, back = false }) =>
  new Promise((done) => {
    const list = document.getElementById('scroll-container');
    const frames = [];
    let last;
    let still = 0;
    let down = true;
    let left = times;
    const step = (now) => {
      if (last !== undefined) frames.push(now - last);
      last = now;
      const atEnd = down ? list.scrollTop + list.clientHeight >= list.scrollHeight - 1 : list.scrollTop <= 0;
      // The list's height settles as cards are measured: the end is the end once it stays put.
      still = atEnd ? still + 1 : 0;
      if (still >= 10) {
        still = 0;
        if (!down || !back) left -= 1;
        down = back ? !down : true;
        if (left === 0) return done({ frames, height: list.scrollHeight, cards: document.querySelectorAll('section[data-cloud-id], section.card').length });
        if (!back) list.scrollTop = 0;
      }
      list.scrollTop += down ? stepPx : -stepPx;
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
