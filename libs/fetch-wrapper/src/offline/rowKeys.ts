// The key of a cached entity: its own id, else the SHA-256 of its JSON text.

export async function sha256Hex(text: string): Promise<string> {
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text));
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

export function ownId(entity: unknown): string | null {
  if (entity === null || typeof entity !== 'object') return null;
  const id = (entity as { id?: unknown }).id;
  if (typeof id === 'string' && id !== '') return id;
  if (typeof id === 'number' && Number.isFinite(id)) return String(id);
  return null;
}

export async function rowKey(entity: unknown, json = JSON.stringify(entity)): Promise<string> {
  return ownId(entity) ?? sha256Hex(json);
}
