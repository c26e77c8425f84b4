// Whether the reader offers Add resource: to teachers, in PDF books of data version "3", with the Media
// module. Like every module check it fails closed: a user whose sign-in gave no module list gets none.
import { authSelectors } from '@lumenleaf/state';
import { getType } from '../document/getType';
import { useNotes } from '../notes/NotesContext';
import { readerSelectors, useReaderSelector } from '../store/hooks';
import { canAddResource } from './resourceFormRules';

export function useCanAddResource(): boolean {
  const { isTrainer } = useNotes();
  const user = useReaderSelector(authSelectors.getUser);
  const { fileUrl, version } = useReaderSelector(readerSelectors.getReaderData);
  return canAddResource({ isTrainer, role: user?.role, fileType: getType(fileUrl), version, permissions: user?.permissions });
}
