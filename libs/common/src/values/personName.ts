export interface NamedPerson {
  firstName?: string | null;
  lastName?: string | null;
}

/** "First Last" with white space tidied; the empty text when there is no name, so callers pick their own wording. */
export function personName(person: NamedPerson | null | undefined): string {
  if (!person) return '';
  return [person.firstName, person.lastName]
    .filter((part): part is string => typeof part === 'string')
    .join(' ')
    .replace(/\s+/g, ' ')
    .trim();
}
