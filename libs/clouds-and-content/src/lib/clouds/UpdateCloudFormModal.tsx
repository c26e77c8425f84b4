// Edit's dialog for one cloud: the form starts from the cloud as the store holds it at the opening, and
// Save sends the user's edits laid over the store's copy as it is at the moment of sending.
import { useAppSelector, useAppStore, usersSelectors, type Cloud } from '@lumenleaf/state';
import { useMemo } from 'react';
import { useCloudsAndContentActions } from '../page/CloudsAndContentActions';
import { cloudEditChanges } from './cloudChanges';
import { CloudFormDialog } from './CloudFormDialog';
import { editFormValues } from './cloudForm';

export interface UpdateCloudFormModalProps {
  cloud: Cloud;
  userId: string;
  onClose(): void;
}

export function UpdateCloudFormModal({ cloud, userId, onClose }: UpdateCloudFormModalProps) {
  const actions = useCloudsAndContentActions();
  const store = useAppStore();
  const users = useAppSelector(usersSelectors.getUsers);
  // Read once: the form keeps what it opened with while the store's copy moves on.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const opened = useMemo(() => editFormValues(cloud), [cloud.id]);
  return (
    <CloudFormDialog
      title="Edit Cloud"
      initial={opened}
      users={users}
      selfId={userId}
      onClose={onClose}
      onSave={async (values) => {
        const current = store.getState().CloudsState.clouds[cloud.id] ?? cloud;
        await actions.updateCloud(cloudEditChanges(opened, values, current, userId));
        onClose();
      }}
      // The dialog goes with the card once the store drops the cloud; a refused delete leaves both.
      onDelete={cloud.permissions?.canDelete ? () => actions.deleteCloud(cloud.id) : undefined}
    />
  );
}
