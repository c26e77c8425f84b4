// The wire view of the API's records that the page validates at run time.
import { z } from './zod';
import { codec, type TypeOf } from './codec';

const lqsResourceSchema = z.object({
    type: z.string(),
    mimeType: z.string(),
    version: z.number(),
    fileName: z.string(),
    fileExt: z.string(),
    finalFileSize: z.number(),
    srcChecksum: z.string(),
    minor: z.number(),
    longId: z.string(),
});
export const LQSResource = codec('LQSResource', lqsResourceSchema);
export type LQSResource = TypeOf<typeof LQSResource>;

// Members other than `resources` belong to the content service and pass through untouched.
export const LQSBookData = codec('LQSBookData', z.looseObject({ resources: z.array(lqsResourceSchema) }));
export type LQSBookData = TypeOf<typeof LQSBookData>;

export const BookType = codec('BookType', z.enum(['Media', 'EBook', 'Unknown']));
export type BookType = TypeOf<typeof BookType>;

export const Tag = codec(
  'Tag',
  z.object({
    id: z.string(),
    owner: z.string(),
    name: z.string(),
    bookIds: z.array(z.string()),
    version: z.string(),
    created: z.string(),
    updated: z.string(),
    deleted: z.boolean(),
  }),
);
export type Tag = TypeOf<typeof Tag>;
/** The older name of the same record. */
export const TagState = Tag;
export type TagState = Tag;
