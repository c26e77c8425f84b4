// New cloud's dialog: the form starts empty with the user as its one member and admin. A saved cloud is
// selected on the page, and made visible first when empty clouds are hidden.
import { useAppSelector, homeSettingsSelectors, usersSelectors, type Cloud } from '@lumenleaf/state';
import { useMemo } from 'react';
import { useCloudsAndContentActions } from '../page/CloudsAndContentActions';
import { CloudFormDialog } from './CloudFormDialog';
import { createFormValues, normaliseCloudFormData } from './cloudForm';

export interface CreateCloudFormModalProps {
  userId: string;
  onClose(): void;
  /** The page opens the new cloud and brings it into view. */
  onCreated(cloud: Cloud): void;
}

export function CreateCloudFormModal({ userId, onClose, onCreated }: CreateCloudFormModalProps) {
  const actions = useCloudsAndContentActions();
  const users = useAppSelector(usersSelectors.getUsers);
  const { hideEmptyClouds } = useAppSelector(homeSettingsSelectors.getSettings);
  const initial = useMemo(() => createFormValues(userId), [userId]);
  return (
    <CloudFormDialog
      title="Create cloud"
      initial={initial}
      users={users}
      selfId={userId}
      onClose={onClose}
      onSave={async (values) => {
        const cloud = await actions.createCloud({ ...normaliseCloudFormData(values, userId) });
        if (!cloud?.id) throw new Error('The new cloud has no id');
        onCreated(cloud);
        if (hideEmptyClouds) {
          actions.updateSettings({ hideEmptyClouds: false });
          actions.notify('Empty Clouds are now visible', "Hide them again via 'Settings > Hide Empty Clouds'");
        }
        onClose();
      }}
    />
  );
}
