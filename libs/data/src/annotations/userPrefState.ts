// The user's saved style defaults for new items on pages: an app state of realm "UserPrefState" whose
// state maps an item type to part of that type's data. The drawing tools write the "Path" entry.
import type { EnhancedAnnotationType, EnhancedDataOf } from './annotationRecords';

export const USER_PREF_REALM = 'UserPrefState';

export type AnnoPrefs = { [T in EnhancedAnnotationType]?: Partial<EnhancedDataOf[T]> };

export interface UserPrefState {
  annoPrefs: AnnoPrefs;
}
