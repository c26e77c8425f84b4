import { describe, expect, it } from 'vitest';
import type { Tour, TourPiece } from './records';
import { checkTourRegistry } from './registry';

const piece = (id: string, steps: string[]): TourPiece => ({ id, title: id, area: 'library', version: 1, steps: steps.map((step) => ({ id: step, title: step, body: '' })) });
const tour = (id: string, pieces: Tour['pieces']): Tour => ({ id, title: id, description: '', pieces });

describe('checking a catalogue', () => {
  it.each([
    { name: 'a sound catalogue', pieces: [piece('a', ['one'])], tours: [tour('t', ['a', { piece: 'a', steps: ['one'] }])], want: [] },
    {
      name: 'pieces used twice, without steps, with a step used twice',
      pieces: [piece('a', ['one']), piece('a', ['two']), piece('b', []), piece('c', ['x', 'x'])],
      tours: [],
      want: ['piece a: id used twice', 'piece b: no steps', 'piece c: step x used twice'],
    },
    {
      name: 'tours used twice or named as a piece',
      pieces: [piece('a', ['one'])],
      tours: [tour('t', ['a']), tour('t', ['a']), tour('a', ['a'])],
      want: ['tour t: id used twice', 'tour a: same id as a piece'],
    },
    {
      name: 'missing pieces and steps, in entries and in detours (told once)',
      pieces: [piece('a', ['one'])],
      tours: [
        tour('t', [
          'nope',
          {
            piece: 'a',
            steps: ['one', 'two'],
            detours: {
              one: { label: '', title: '', pieces: ['gone', { piece: 'a', steps: ['three'] }] },
              four: { label: '', title: '', pieces: ['gone'] },
            },
          },
        ]),
      ],
      want: ['tour t: no piece nope', 'tour t: piece a has no step two', 'tour t: piece a has no step four', 'tour t: no piece gone', 'tour t: piece a has no step three'],
    },
  ])('$name', ({ pieces, tours, want }) => {
    expect(checkTourRegistry(pieces, tours)).toEqual(want);
  });
});
