// Time-limited addresses of assessment files: the id and the expiry signed with a key made at each start,
// so an address works for an hour, for whoever holds it, and for no other file.
import { createHmac, randomBytes, timingSafeEqual } from 'node:crypto';

export const ADDRESS_LIFETIME_SECONDS = 3600;

export interface SignedAddress {
  url: string;
  /** Seconds since the epoch. */
  expires: number;
}

export class FileAddresses {
  private readonly key = randomBytes(32);

  /** `path` is where the addresses lead, ahead of the id. */
  constructor(
    private readonly origin: string,
    private readonly path = '/attempt-files',
  ) {}

  private signature(id: string, expires: number): string {
    return createHmac('sha256', this.key).update(`${id}\n${expires}`).digest('base64url');
  }

  sign(id: string, fileName: string, now = Date.now()): SignedAddress {
    const expires = Math.floor(now / 1000) + ADDRESS_LIFETIME_SECONDS;
    const name = encodeURIComponent(fileName || 'file');
    return { url: `${this.origin}${this.path}/${id}/${name}?expires=${expires}&signature=${this.signature(id, expires)}`, expires };
  }

  /** Whether an address's id and expiry are as signed and still in force. */
  verify(id: string, expires: unknown, signature: unknown, now = Date.now()): boolean {
    if (typeof expires !== 'string' || !/^\d{1,12}$/.test(expires) || typeof signature !== 'string') return false;
    const given = Buffer.from(signature);
    const wanted = Buffer.from(this.signature(id, Number(expires)));
    return given.length === wanted.length && timingSafeEqual(given, wanted) && Number(expires) * 1000 > now;
  }
}

// Files go out as what they are only where a browser shows them without running anything of theirs.
const SHOWN_TYPES = /^(?:application\/pdf|application\/msword|application\/vnd\.openxmlformats-officedocument\.wordprocessingml\.document|image\/(?:png|jpeg|gif|webp)|(?:audio|video)\/[\w.+-]+)$/i;

/** The type and disposition a stored file is served with; anything else is a download of bytes. */
export function servedAs(mimeType: string, fileName: string): { type: string; disposition: string } {
  const name = `filename*=UTF-8''${encodeURIComponent(fileName || 'file')}`;
  return SHOWN_TYPES.test(mimeType) ? { type: mimeType.toLowerCase(), disposition: `inline; ${name}` } : { type: 'application/octet-stream', disposition: `attachment; ${name}` };
}
