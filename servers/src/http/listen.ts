// Every local server listens on loopback only. One port is bound on 127.0.0.1 and, where the machine
// has IPv6, on ::1 as well, so "localhost" works whichever address a client tries first. With a
// certificate it speaks https.
import { createServer, type RequestListener, type Server } from 'node:http';
import { createServer as createTlsServer } from 'node:https';
import type { AddressInfo, Socket } from 'node:net';

/** PEM texts of a server certificate (its chain) and its private key. */
export interface TlsIdentity {
  cert: string | Buffer;
  key: string | Buffer;
}

export interface Listening {
  port: number;
  /** False once closed. */
  listening(): boolean;
  close(): Promise<void>;
}

function listenOn(server: Server, port: number, host: string): Promise<number> {
  return new Promise((resolve, reject) => {
    const onError = (error: Error) => reject(error);
    server.once('error', onError);
    server.listen({ port, host, exclusive: true }, () => {
      server.off('error', onError);
      resolve((server.address() as AddressInfo).port);
    });
  });
}

function closer(server: Server, sockets: Set<Socket>): () => Promise<void> {
  return () =>
    new Promise((resolve) => {
      if (!server.listening) return resolve();
      for (const socket of sockets) socket.destroy();
      server.close(() => resolve());
    });
}

function tracked(handler: RequestListener, tls?: TlsIdentity): { server: Server; sockets: Set<Socket> } {
  const server = tls ? createTlsServer(tls, handler) : createServer(handler);
  const sockets = new Set<Socket>();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return { server, sockets };
}

/** Listens on the port (0: a free one) of both loopback addresses; fails when 127.0.0.1 cannot be had. */
export async function listenOnLoopback(port: number, handler: RequestListener, tls?: TlsIdentity): Promise<Listening> {
  const v4 = tracked(handler, tls);
  const bound = await listenOn(v4.server, port, '127.0.0.1');
  const v6 = tracked(handler, tls);
  try {
    await listenOn(v6.server, bound, '::1');
  } catch {
    // No IPv6 loopback here (or the port is taken there): 127.0.0.1 alone serves.
  }
  return {
    port: bound,
    listening: () => v4.server.listening,
    close: async () => {
      await Promise.all([closer(v4.server, v4.sockets)(), closer(v6.server, v6.sockets)()]);
    },
  };
}
