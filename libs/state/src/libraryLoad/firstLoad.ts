// Loading the signed-in user's library: people, clouds and books together, tried up to three times.
import { lmfLogger } from '@lumenleaf/common';
import { booksActions } from '../library/booksSlice';
import { cloudsActions } from '../library/cloudsSlice';
import { usersActions } from '../library/usersSlice';
import type { AppDispatch } from '../core/storeState';
import { FIRST_LOAD_TRIES, retryWaitMs } from './schedule';

/** Loads people, clouds and books in parallel; answers whether any of them failed. */
export async function refreshLibrary(dispatch: AppDispatch): Promise<boolean> {
  try {
    const results = await Promise.all([
      dispatch(usersActions.asyncActions.getConnectedUsers({})),
      dispatch(cloudsActions.asyncActions.getClouds({})),
      dispatch(booksActions.asyncActions.getConnectedBooks({})),
    ]);
    return results.some((result) => result.meta.requestStatus === 'rejected');
  } catch (error) {
    lmfLogger.error('Error refreshing data:', error);
    return true;
  }
}


export interface FirstLoadSteps {
  /** One try; `visible` shows the refreshing state. Answers whether it failed. */
  refresh(visible: boolean): Promise<boolean>;
  /** Whether the load is still for the user it was started for. */
  stillCurrent(): boolean;
  wait(ms: number): Promise<void>;
}

/** The first load: the first try visible, the later ones quiet, each after a longer wait; stops once the user changed. */
export async function firstLoad(steps: FirstLoadSteps): Promise<void> {
  for (let attempt = 1; attempt <= FIRST_LOAD_TRIES; attempt++) {
    const failed = await steps.refresh(attempt === 1);
    if (!failed || !steps.stillCurrent() || attempt === FIRST_LOAD_TRIES) return;
    await steps.wait(retryWaitMs(attempt));
    if (!steps.stillCurrent()) return;
  }
}
