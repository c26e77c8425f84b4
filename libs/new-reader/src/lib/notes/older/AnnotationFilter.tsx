// The sheet's filter: the known users and the eight types, each list with a select-all, and a footer that
// slides open with "Apply Changes" while the working filter has changes.
import * as React from 'react';
import { SelectableObjectsList } from '@lumenleaf/annotations';
import { Collapse } from '@lumenleaf/component-library';
import { Button, Tabs, TabsContent, TabsList, TabsTrigger } from '@lumenleaf/design-system';
import { IconOfAnnotation } from '../NotebookView';
import { SidebarContainer } from '../../sheets/SidebarContainer';
import { OLDER_TYPES, tickedTypes } from './olderRules';

export const FOOTER_OPEN_MS = 150;

export interface KnownUser {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
  email?: string | null;
}

/** The sheet's working filter and what changes it. */
export interface WorkingFilter {
  types: string;
  users: string[];
  changed: boolean;
  knownUsers: readonly KnownUser[];
  onTypes(ticked: string[]): void;
  onUsers(ticked: string[]): void;
  onApply(): void;
}

export interface AnnotationFilterProps {
  showFilter: boolean;
  showFilterFn(show: boolean): void;
  filter: WorkingFilter;
}

const typeItems = OLDER_TYPES.map((type) => ({
  id: type,
  primaryText: (
    <span className="lmf-inline-flex lmf-items-center lmf-gap-2">
      <IconOfAnnotation type={type} />
      {type}
    </span>
  ),
  secondaryText: '',
  avatarName: type,
}));

export function AnnotationFilter({ showFilter, showFilterFn, filter }: AnnotationFilterProps) {
  const userItems = React.useMemo(
    () =>
      filter.knownUsers.map((user) => {
        const name = [user.firstName, user.lastName].filter(Boolean).join(' ');
        return { id: user.id, primaryText: name, secondaryText: user.email ?? '', avatarName: name || user.id };
      }),
    [filter.knownUsers],
  );
  const footer = (
    <Collapse isOpen={filter.changed} timeout={FOOTER_OPEN_MS}>
      <div className="lmf-border-t lmf-p-3">
        <Button type="button" className="lmf-w-full" onClick={filter.onApply}>
          Apply Changes
        </Button>
      </div>
    </Collapse>
  );
  return (
    <SidebarContainer title="Annotation Filters" open={showFilter} onClose={() => showFilterFn(false)} footer={footer}>
      <Tabs defaultValue="users" className="lmf-p-3">
        <TabsList className="lmf-w-full">
          <TabsTrigger value="users" className="lmf-flex-1">
            Users
          </TabsTrigger>
          <TabsTrigger value="types" className="lmf-flex-1">
            Types
          </TabsTrigger>
        </TabsList>
        <TabsContent value="users">
          {userItems.length === 0 ? (
            <p className="lmf-py-2">There are no users available</p>
          ) : (
            <SelectableObjectsList items={userItems} selectedItems={filter.users} setSelectedItems={filter.onUsers} selectAllObjectName="Users" />
          )}
        </TabsContent>
        <TabsContent value="types">
          <SelectableObjectsList items={typeItems} selectedItems={tickedTypes(filter.types)} setSelectedItems={filter.onTypes} selectAllObjectName="Annotations" />
        </TabsContent>
      </Tabs>
    </SidebarContainer>
  );
}
