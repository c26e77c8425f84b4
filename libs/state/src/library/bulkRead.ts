// The bulk read's body: every request names all eight collections, asking only for the ones it wants.
import { getAllResult, restApi, type CollectionOpts, type GetAll, type GetAllRequestBody } from '@lumenleaf/api-client';
import { tokenOf } from '../core/createAppThunk';
import type { AppDispatch, RootState } from '../core/storeState';
import { libraryLoadAnswered } from '../interface/applicationSlice';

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

/**
 * A full load of books, clouds or people: the bulk read, its answer read as `what` ("Your books") with
 * the asked `lists` checked, and its server time noted for the delta polls unless the signed-in user
 * changed while it was out.
 */
export async function loadLibrary(
  getState: () => RootState,
  dispatch: AppDispatch,
  body: GetAllRequestBody,
  what: string,
  lists: readonly ('books' | 'clouds' | 'users')[],
): Promise<GetAll> {
  const token = tokenOf(getState());
  const result = await getAllResult<GetAll>(await restApi.getAll(token, body), what, lists);
  const stamp = typeof result.serverMillisec === 'number' ? result.serverMillisec : undefined;
  if (tokenOf(getState()) === token) dispatch(libraryLoadAnswered(stamp));
  return result;
}
