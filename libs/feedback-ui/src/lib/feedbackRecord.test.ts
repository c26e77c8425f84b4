import { afterEach, describe, expect, it, vi } from 'vitest';
import { feedbackRecord, sendFeedback, type FeedbackInput } from './feedbackRecord';

const input = (change: Partial<FeedbackInput> = {}): FeedbackInput => ({
  type: 'Bug',
  title: 'Tiles overlap',
  feedback: '',
  email: 'sam.lee@riverbend.example',
  appName: 'WebApp',
  origin: 'lmf://localhost',
  ...change,
});

afterEach(() => vi.unstubAllGlobals());

describe('the feedback record', () => {
  it.each([
    ['without analytics, screenshot or text: only what is there', input(), { type: 'Bug', feedbackTitle: 'Tiles overlap', email: 'sam.lee@riverbend.example', appName: 'WebApp', origin: 'lmf://localhost' }],
    [
      'with all of them: the image without its data prefix',
      input({ feedback: 'On the second row', analyticsLink: 'https://eu.posthog.com/events/e1/2027-01-01T00:00:00.000Z', screenshot: 'data:image/png;base64,iVBORw0KGgo=' }),
      {
        type: 'Bug',
        feedbackTitle: 'Tiles overlap',
        feedback: 'On the second row',
        email: 'sam.lee@riverbend.example',
        openReplaySessionURL: 'https://eu.posthog.com/events/e1/2027-01-01T00:00:00.000Z',
        appName: 'WebApp',
        origin: 'lmf://localhost',
        image: 'iVBORw0KGgo=',
      },
    ],
  ])('%s', (_case, given, record) => {
    expect(feedbackRecord(given)).toEqual(record);
  });
});

describe('sending it', () => {
  it.each([
    ['taken with 200', () => Promise.resolve(new Response('{}', { status: 200 })), true],
    ['answered 500', () => Promise.resolve(new Response('{}', { status: 500 })), false],
    ['not reaching the endpoint', () => Promise.reject(new TypeError('Failed to fetch')), false],
  ])('counts as sent only when %s says so', async (_case, answer, sent) => {
    const fetch = vi.fn(answer);
    vi.stubGlobal('fetch', fetch);
    expect(await sendFeedback('https://feedback.example/add-feedback', feedbackRecord(input()))).toBe(sent);
    expect(fetch).toHaveBeenCalledWith('https://feedback.example/add-feedback', expect.objectContaining({ method: 'POST', body: JSON.stringify(feedbackRecord(input())) }));
    expect(JSON.stringify(fetch.mock.calls[0])).not.toMatch(/authori[sz]ation/i);
  });
});
