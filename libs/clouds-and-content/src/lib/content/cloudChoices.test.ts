import { describe, expect, it } from 'vitest';
import { cloud } from '../rules/testRecords';
import { buildCloudChoiceSearch, offeredClouds } from './cloudChoices';

describe('offeredClouds', () => {
  const mine = { a: cloud('a', { name: 'Year 9 English', permissions: { cloudId: 'a', canEdit: false, canAddContent: true, canRemoveContent: false, canDelete: false } }), b: cloud('b', { name: 'art club' }) };
  const school = { a: cloud('a', { name: 'Year 9 English (school copy)' }), s: cloud('s', { name: 'Biology' }), z: cloud('z', { name: 'Zoology' }) };

  it('merges the school clouds by id, keeping the user\'s record, sorted by name whatever the letter case', () => {
    const offered = offeredClouds(mine, school);
    expect(offered.map((item) => item.name)).toEqual(['art club', 'Biology', 'Year 9 English', 'Zoology']);
    expect(offered.find((item) => item.id === 'a')!.permissions).toMatchObject({ canAddContent: true });
  });

  it('offers the user\'s clouds alone without the school\'s', () => {
    expect(offeredClouds(mine).map((item) => item.id)).toEqual(['b', 'a']);
  });

  it('searches the names best first, and gives all by name for an empty search', () => {
    const search = buildCloudChoiceSearch(offeredClouds(mine, school));
    expect(search.search('zoo').map((item) => item.id)).toEqual(['z']);
    expect(search.search('  ').map((item) => item.id)).toEqual(['b', 's', 'a', 'z']);
  });
});
