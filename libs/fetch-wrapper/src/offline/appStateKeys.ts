// App states are one per realm and book: the cache finds a stored one by that pair.

export function appStateKey(item: unknown): string {
  const tags = (item as { tags?: { realm?: unknown; bookId?: unknown } } | null)?.tags;
  const part = (value: unknown) => (value === undefined || value === null ? '' : String(value));
  return `${part(tags?.realm)}:${part(tags?.bookId)}`;
}
