// Who the user is in the reader's cloud, for the item bars: whether it has other teachers to share with
// and whether the user is a student, whose items shared with the cloud wait for review.
import { authSelectors, cloudSelectors } from '@lumenleaf/state';
import { useNotes } from '../notes/NotesContext';
import { useReaderSelector } from '../store/hooks';

export interface ItemSharing {
  userId?: string;
  cloudId?: string;
  cloudHasTeachers: boolean;
  isTrainer: boolean;
  isStudent: boolean;
}

export function useItemSharing(): ItemSharing {
  const { cloudId, isTrainer } = useNotes();
  const user = useReaderSelector(authSelectors.getUser);
  const clouds = useReaderSelector(cloudSelectors.getClouds);
  const admins = (cloudId ? clouds[cloudId]?.admins : undefined) ?? [];
  const userId = user?.id ?? undefined;
  return {
    userId,
    cloudId,
    cloudHasTeachers: admins.some((id) => id !== userId),
    isTrainer,
    isStudent: !isTrainer && user?.role === 'Student',
  };
}
