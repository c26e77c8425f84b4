import { describe, expect, it } from 'vitest';
import { applyCloudOrder, groupFilterSortClouds, itemOrderToSave, moveCloud, withMyContent } from './ordering';
import { myContentCloud } from './specialClouds';
import { book, cloud } from './testRecords';

const settings = { myPurchasesCloudPosition: 'bottom', myInteractiveLoginsPosition: 'bottom', hideEmptyClouds: false } as const;
const ids = (clouds: { id: string }[]) => clouds.map((c) => c.id);

describe('the default order of the clouds', () => {
  const books = [
    book('b1', { created: '2024-01-01T00:00:00Z' }),
    book('b2', { created: '2024-03-01T00:00:00Z' }),
    book('int1', { intLoginData: {} }),
    book('int2', { isbn: 'X-LMF_INT-1' }),
  ];
  const clouds = [
    cloud('bio', { name: 'Biology', books: ['b1', 'b2', 'gone'] }),
    cloud('art', { name: 'Art', books: ['b1', 'b2'], customBookSortOrder: true }),
    cloud('mp', { name: 'my PURCHASES', books: ['b1', 'int1'] }),
    cloud('empty', { name: 'Chemistry' }),
  ];

  it.each([
    ['both at the bottom', 'bottom', 'bottom', ['art', 'bio', 'empty', 'int', 'mp']],
    ['both at the top', 'top', 'top', ['int', 'mp', 'art', 'bio', 'empty']],
    ['in their alphabetical place', 'name', 'name', ['art', 'bio', 'empty', 'int', 'mp']],
    ['hidden', 'hide', 'hide', ['art', 'bio', 'empty']],
  ] as const)('special clouds %s', (_, purchases, logins, expected) => {
    const order = groupFilterSortClouds(clouds, books, { ...settings, myPurchasesCloudPosition: purchases, myInteractiveLoginsPosition: logins });
    expect(ids(order)).toEqual(expected);
  });

  it('gives each cloud the books the user has, in its own order or the newest first', () => {
    const order = groupFilterSortClouds(clouds, books, settings);
    const items = (id: string) => ids(order.find((c) => c.id === id)!.bookData);
    expect(items('bio')).toEqual(['b2', 'b1']);
    expect(items('art')).toEqual(['b1', 'b2']);
    expect(items('int')).toEqual(['int2', 'int1']);
    expect(items('mp')).toEqual(['b1']);
  });

  it('drops clouds without items when asked, whatever their assessments', () => {
    const withAssessment = [...clouds, cloud('vet', { name: 'VET', resources: [{ type: 'VETAssessment', id: 'a1' }] })];
    const order = groupFilterSortClouds(withAssessment, [], { ...settings, hideEmptyClouds: true });
    expect(ids(order)).toEqual([]);
  });

  it('puts My Content last among them, by its order 9999', () => {
    const me = { id: 'u1', role: 'Teacher' };
    const mine = myContentCloud(me, [book('own', { owner: 'u1' })], 'now');
    const page = withMyContent(mine, groupFilterSortClouds(clouds, books, settings));
    expect(ids(page)).toEqual(['art', 'bio', 'empty', 'int', 'mp', 'my-content']);
    expect(ids(page.at(-1)!.bookData)).toEqual(['own']);
  });
});

describe('the saved order', () => {
  const defaults = ['a', 'b', 'c', 'd', 'e'].map((id) => ({ id }));
  it.each([
    ['nothing saved', undefined, ['a', 'b', 'c', 'd', 'e']],
    ['an empty list', [], ['a', 'b', 'c', 'd', 'e']],
    ['only clouds that are gone', ['x', 'y'], ['a', 'b', 'c', 'd', 'e']],
    ['a whole order', ['e', 'd', 'c', 'b', 'a'], ['e', 'd', 'c', 'b', 'a']],
    ['repeats and gone clouds', ['c', 'x', 'c', 'a'], ['c', 'd', 'e', 'a', 'b']],
    ['a new cloud without a placed predecessor', ['d', 'b'], ['a', 'd', 'e', 'b', 'c']],
  ])('%s', (_, saved, expected) => {
    expect(ids(applyCloudOrder(defaults, saved))).toEqual(expected);
  });

  it.each([
    ['down', 'a', 'c', ['b', 'c', 'a', 'd']],
    ['up', 'd', 'b', ['a', 'd', 'b', 'c']],
    ['onto itself', 'b', 'b', undefined],
    ['a missing cloud', 'x', 'b', undefined],
  ])('moves a cloud %s', (_, moved, target, expected) => {
    expect(moveCloud(['a', 'b', 'c', 'd'], moved, target)).toEqual(expected);
  });

  it('saves the books the user cannot see after the shown ones, in their own order', () => {
    const holding = cloud('c', { books: ['h1', 's1', 's2'], resources: [{ type: 'Book', id: 'h2' }] });
    expect(itemOrderToSave(['s2', 's1'], holding)).toEqual(['s2', 's1', 'h1', 'h2']);
  });
});
