// Bearer values whose payload names a user, as the transport reads them (it checks no signature).
function base64Url(text: string): string {
  const utf8 = String.fromCharCode(...new TextEncoder().encode(text));
  return btoa(utf8).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

export function tokenFor(claims: Record<string, unknown>, version = 1): string {
  return `${base64Url('{"alg":"none"}')}.${base64Url(JSON.stringify(claims))}.v${version}`;
}

export function bearer(userId: string, version = 1): string {
  return `Bearer ${tokenFor({ sub: userId }, version)}`;
}
