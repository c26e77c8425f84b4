import { describe, expect, it } from 'vitest';
import { book, cloud } from '../rules/testRecords';
import { cloudsHeading, openingCloud, settingsSaveBody, settingsValuesOf } from './contentSettings';

const item = book('b1', {
  title: 'Rivers',
  description: null,
  type: 'EBook',
  owner: 'u1',
  fileSize: 2048,
  created: '2026-01-01T00:00:00.000Z',
  imageThumbnailURI: 'https://api.example/uploads/t1/thumbnail.png',
  options: { printable: true, disableComments: true },
});
const english = cloud('en', { name: 'English', books: ['b1'] });
const science = cloud('sc', { name: 'Science', resources: [{ type: 'Book', id: 'b1' }] });
const art = cloud('art', { name: 'Art' });

describe('content settings', () => {
  it('start from the item and the offered clouds holding it', () => {
    expect(settingsValuesOf(item, [art, english, science])).toEqual({
      bookId: 'b1',
      title: 'Rivers',
      description: '',
      printable: true,
      comments: false,
      clouds: ['en', 'sc'],
      type: 'EBook',
      downloadURI: 'https://content.example/b1.pdf',
      thumbnailURI: 'https://api.example/uploads/t1/thumbnail.png',
      authorName: '',
      cloudAction: 'replace',
    });
  });

  it('save the whole item with the ticked clouds and "replace", the switches sent back unchanged', () => {
    const values = { ...settingsValuesOf(item, [english, science]), title: 'Rivers of Europe', clouds: ['en'] };
    const now = new Date('2026-03-04T05:06:07.000Z');
    expect(settingsSaveBody(item, values, now)).toEqual({
      id: 'b1',
      title: 'Rivers of Europe',
      downloadURI: 'https://content.example/b1.pdf',
      description: '',
      authorName: '',
      imageThumbnailURI: 'https://api.example/uploads/t1/thumbnail.png',
      type: 'EBook',
      options: { disableComments: true, printable: true },
      cloudIds: ['en'],
      cloudAction: 'replace',
      fileSize: 2048,
      created: '2026-01-01T00:00:00.000Z',
      updated: '2026-03-04T05:06:07.000Z',
      deleted: false,
    });
    const bare = book('b2', { downloadURI: undefined });
    expect(settingsSaveBody(bare, settingsValuesOf(bare, []), now)).toMatchObject({ downloadURI: '', type: 'EBook', fileSize: 0, created: now.toISOString(), cloudIds: [] });
  });

  it.each([
    [0, 'In no clouds'],
    [1, 'In 1 cloud'],
    [3, 'In 3 clouds'],
  ])('%i clouds read %j', (count, text) => {
    expect(cloudsHeading(count)).toBe(text);
  });

  it('open in the first page cloud holding the item, else My Content', () => {
    const myContent = cloud('my-content', { name: 'My Content' });
    expect(openingCloud(item, [art, science, english], myContent).id).toBe('sc');
    expect(openingCloud(item, [art], myContent).id).toBe('my-content');
  });
});
