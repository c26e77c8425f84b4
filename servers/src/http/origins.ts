// Which page origins may call the local servers from a browser: the page on any loopback port (the dev
// server, `make serve`, tests on free ports), the shell's own page origin, and whatever the setting
// LMF_ALLOWED_ORIGINS (comma-separated) adds. Any other site gets no CORS headers.
import cors from 'cors';

const LOOPBACK_PAGE = /^https?:\/\/(localhost|127\.0\.0\.1|\[::1\])(:\d+)?$/;

/** The page origin of the native shell's window. */
export const SHELL_PAGE_ORIGINS = ['lmf://localhost'];

export function allowedOrigin(origin: string, extra: readonly string[]): boolean {
  return LOOPBACK_PAGE.test(origin) || SHELL_PAGE_ORIGINS.includes(origin) || extra.includes(origin);
}

export function extraOriginsFromEnvironment(): string[] {
  return (process.env.LMF_ALLOWED_ORIGINS ?? '')
    .split(',')
    .map((origin) => origin.trim())
    .filter(Boolean);
}

export function corsFor(extra: readonly string[]) {
  return cors({
    origin: (origin, callback) => callback(null, origin === undefined || allowedOrigin(origin, extra)),
    credentials: true,
    allowedHeaders: ['Authorization', 'Content-Type', 'Range', 'If-None-Match', 'If-Range', 'sentry-trace', 'baggage'],
    exposedHeaders: ['Content-Range', 'Content-Length', 'Accept-Ranges', 'ETag'],
    maxAge: 600,
  });
}
