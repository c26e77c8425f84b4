import { afterEach, describe, expect, it } from 'vitest';
import { Database, shellFetch } from './index';
import { installShellDouble, removeShellDouble } from './shellDouble';

afterEach(() => removeShellDouble());

// The HTTP bridge's commands over a scripted answer: the head, then the body in the given pieces.
function bridgeAnswering(status: number, pieces: string[]) {
  const left = pieces.map((piece) => new TextEncoder().encode(piece).buffer);
  return installShellDouble({
    answers: {
      'plugin:http|fetch': () => 7,
      'plugin:http|fetch_send': ({ rid }: { rid: number }) => ({
        status,
        statusText: '',
        url: 'https://api.example/final',
        headers: [['content-type', 'text/plain'], ['set-cookie', 'a=1']],
        rid,
      }),
      'plugin:http|fetch_read_body': () => left.shift() ?? null,
      'plugin:http|fetch_cancel': null,
      'plugin:http|fetch_cancel_body': null,
    },
  });
}

describe('shellFetch', () => {
  it('sends the request as the bridge wants it and streams the body back', async () => {
    const double = bridgeAnswering(201, ['hel', 'lo']);
    const response = await shellFetch('https://api.example/x', {
      method: 'POST',
      headers: { 'X-Test': '1', 'Content-Type': 'application/json' },
      body: JSON.stringify({ a: 'ü' }),
    });
    const { bytes, ...call } = double.calls[0]!;
    expect(call).toEqual({
      command: 'plugin:http|fetch',
      args: {
        clientConfig: {
          method: 'POST',
          url: 'https://api.example/x',
          headers: [['content-type', 'application/json'], ['x-test', '1']],
          maxRedirections: 5,
        },
      },
    });
    // The body goes beside the arguments as its bytes, not inside them.
    expect(new TextDecoder().decode(bytes as Uint8Array)).toBe('{"a":"ü"}');
    expect(response.status).toBe(201);
    expect(response.url).toBe('https://api.example/final');
    expect(response.headers.get('content-type')).toBe('text/plain');
    expect(await response.text()).toBe('hello');
  });

  it('gives a body-less status no body and drops the rest on the native side', async () => {
    const double = bridgeAnswering(204, ['never read']);
    const response = await shellFetch('https://api.example/x', { method: 'DELETE' });
    expect(response.body).toBeNull();
    expect(double.calls.map((c) => c.command)).toContain('plugin:http|fetch_cancel_body');
    expect((double.calls.find((c) => c.command === 'plugin:http|fetch')?.bytes as ArrayBuffer).byteLength).toBe(0);
  });

  it('rejects with an abort error when the signal fires and cancels the request', async () => {
    const double = installShellDouble({
      answers: {
        'plugin:http|fetch': () => 3,
        'plugin:http|fetch_send': () => new Promise(() => {}),
        'plugin:http|fetch_cancel': null,
      },
    });
    const controller = new AbortController();
    const answer = shellFetch('https://api.example/slow', { signal: controller.signal });
    await new Promise((done) => setTimeout(done, 0));
    controller.abort();
    await expect(answer).rejects.toMatchObject({ name: 'AbortError' });
    expect(double.calls.at(-1)).toEqual({ command: 'plugin:http|fetch_cancel', args: { rid: 3 } });
  });

  it('rejects with the bridge text when no answer arrives', async () => {
    installShellDouble({
      answers: {
        'plugin:http|fetch': () => 1,
        'plugin:http|fetch_send': { rejectWith: 'error sending request: Could not connect to server' },
      },
    });
    await expect(shellFetch('http://127.0.0.1:9/')).rejects.toBe('error sending request: Could not connect to server');
  });
});

describe('Database', () => {
  it('names its rows affected and last id and passes the connection string on', async () => {
    const double = installShellDouble({
      answers: {
        'plugin:sql|load': ({ db }: { db: string }) => db,
        'plugin:sql|execute': () => [2, 9],
        'plugin:sql|select': () => [{ id: 1 }],
      },
    });
    const db = await Database.load('sqlite:lumenleaf.sqlite');
    await expect(db.execute('INSERT INTO t VALUES ($1), ($2)', [1, 2])).resolves.toEqual({ rowsAffected: 2, lastInsertId: 9 });
    await expect(db.select('SELECT id FROM t')).resolves.toEqual([{ id: 1 }]);
    expect(double.calls[1]).toEqual({
      command: 'plugin:sql|execute',
      args: { db: 'sqlite:lumenleaf.sqlite', query: 'INSERT INTO t VALUES ($1), ($2)', values: [1, 2] },
    });
  });
});
