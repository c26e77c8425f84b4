import { authSelectors, type RootState } from '@lumenleaf/state';
import { useSelector } from 'react-redux';

/**
 * Whether the signed-in frame may show its routes: once the first signed-in load has started. That load
 * starts when the store receives the access token, so until the first load itself arrives this is the
 * token's arrival.
 */
export function useBootstrapped(): boolean {
  return useSelector((state: RootState) => authSelectors.getAccessToken(state)) !== null;
}
