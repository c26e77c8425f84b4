// The clouds the wizard and the settings sheet offer, from the store: the user's, with the school's when
// the user may read them.
import { authSelectors, cloudSelectors, useAppSelector } from '@lumenleaf/state';
import { useMemo } from 'react';
import { offeredClouds } from './cloudChoices';

export function useOfferedClouds() {
  const clouds = useAppSelector(cloudSelectors.getClouds);
  const school = useAppSelector(cloudSelectors.getInstitutionClouds);
  const mayReadSchool = !!useAppSelector(authSelectors.getUserPermissions).institutionClouds?.read;
  return useMemo(() => offeredClouds(clouds, mayReadSchool ? school : undefined), [clouds, school, mayReadSchool]);
}
