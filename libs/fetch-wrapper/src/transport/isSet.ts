/** The servers' notion of a member that is given: not absent, null, false, zero or empty. */
export function isSet(value: unknown): boolean {
  return value !== undefined && value !== null && value !== false && value !== 0 && value !== '';
}
