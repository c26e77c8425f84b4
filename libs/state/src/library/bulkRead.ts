// The bulk read's body: every request names all eight collections, asking only for the ones it wants.
import type { CollectionOpts, GetAllRequestBody } from '@lumenleaf/api-client';

export interface LoadArguments {
  offset?: number;
  limit?: number;
  filterBookIds?: string[];
  userEmail?: string | null;
}

type OptsKey = 'userOpts' | 'bookOpts' | 'annotationOpts' | 'bookmarkOpts' | 'cloudOpts' | 'commentOpts' | 'tagOpts' | 'appStateOpts';

const notWanted: CollectionOpts = { get: false };

export function bulkReadBody(
  wanted: Partial<Record<OptsKey | 'schoolCloudOpts', CollectionOpts>>,
  args: Pick<LoadArguments, 'filterBookIds' | 'userEmail'> = {},
): GetAllRequestBody {
  const body: GetAllRequestBody = {
    upToVersion: '3',
    userOpts: notWanted,
    bookOpts: notWanted,
    annotationOpts: notWanted,
    bookmarkOpts: notWanted,
    cloudOpts: notWanted,
    commentOpts: notWanted,
    tagOpts: notWanted,
    appStateOpts: notWanted,
    ...wanted,
  };
  if (args.filterBookIds !== undefined) body.filterBookIds = args.filterBookIds;
  if (args.userEmail !== undefined) body.userEmail = args.userEmail;
  return body;
}

/** The options of a wanted collection; offset and limit only when given. */
export function wantedOpts(order: string | undefined, { offset, limit }: LoadArguments = {}): CollectionOpts {
  const opts: CollectionOpts = { get: true };
  if (offset !== undefined) opts.offset = offset;
  if (limit !== undefined) opts.limit = limit;
  if (order !== undefined) opts.order = order;
  return opts;
}
