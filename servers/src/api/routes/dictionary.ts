// The dictionary stand-in: a deterministic definition of the looked-up text, sent as plain UTF-8 text in
// chunks so the page can show it as it arrives. The pause between chunks and a connection cut part-way
// come from the control service's dictionary pace.
import type { Router } from 'express';
import type { DictionaryPace } from '../../control/dictionaryPace';
import type { ApiContext } from '../context';

/** Texts this long or longer are not looked up. */
export const MAX_DICTIONARY_QUERY = 200;

/** The answer's chunks for a query, in order. */
export function definitionChunks(text: string): string[] {
  return [`${text}\n`, `1. (noun) What “${text}” means in the sample dictionary.\n`, `2. Example: “Look up ${text} again tomorrow.”\n`];
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export function registerDictionary(pace: DictionaryPace): (router: Router, context: ApiContext) => void {
  return (router) => {
    router.get('/api/v14/dictionary', async (req, res) => {
      const text = typeof req.query.text === 'string' ? req.query.text.trim() : '';
      if (text === '') return res.status(400).type('text/plain').send('Give a word or phrase to look up');
      if (text.length >= MAX_DICTIONARY_QUERY) return res.status(400).type('text/plain').send(`Look up fewer than ${MAX_DICTIONARY_QUERY} characters`);
      const { pauseMs, breakAfter } = pace.current;
      res.status(200);
      res.setHeader('Content-Type', 'text/plain; charset=utf-8');
      res.setHeader('Cache-Control', 'no-store');
      res.setHeader('X-Content-Type-Options', 'nosniff');
      res.flushHeaders();
      let closed = false;
      res.once('close', () => (closed = true));
      const chunks = definitionChunks(text);
      for (let index = 0; index <= chunks.length; index++) {
        if (index > 0 && pauseMs > 0 && (index < chunks.length || index === breakAfter)) await sleep(pauseMs);
        if (closed) return;
        if (index === breakAfter) {
          res.socket?.destroy();
          return;
        }
        if (index < chunks.length) res.write(chunks[index]);
      }
      res.end();
    });
  };
}
