/** An answer nobody reads still holds its exchange in the HTTP bridge until its body is let go. */
export function releaseBody(response: Response): void {
  if (!response.bodyUsed) response.body?.cancel().catch(() => undefined);
}
