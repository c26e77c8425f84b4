// The older "Annotations" sheet: a header with Create Annotation, Refresh and the filter button, the
// book's cards in a list drawn where it is on screen, and the filter sheet beside it. The working filter
// starts as the saved one and is saved only when applied.
import * as React from 'react';
import { Filter, Plus, RefreshCw } from 'lucide-react';
import { ALL_ANNOTATIONS, type Annotation, type AnnotationListControlActions } from '@lumenleaf/data';
import { Button, Tooltip, TooltipContent, TooltipTrigger } from '@lumenleaf/design-system';
import { SidebarContainer } from '../../sheets/SidebarContainer';
import { AnnotationFilter, type KnownUser } from './AnnotationFilter';
import { AnnotationList } from './AnnotationList';
import type { ConnectedAnnotationItemProps } from './AnnotationItem';
import { appliedFilter, DEFAULT_OLDER_FILTER, filterForTypes, filterForUsers } from './olderRules';

export interface AnnotationsSidebarProps extends Pick<ConnectedAnnotationItemProps, 'onEdit' | 'onDelete'> {
  open: boolean;
  onClose(): void;
  onRefresh(): void;
  annotations: readonly Annotation[];
  onClick(annotation: Annotation): void;
  selectedAnnotationId?: string;
  annotationListControl?: AnnotationListControlActions;
  /** The saved filter string. */
  filterCriteria?: string | null;
  filterByUsers?: readonly string[] | null;
  knownUsers: readonly KnownUser[];
  thisUser?: string;
  filterAnnotationBy(filter: string, users: string[]): void;
  saveFilterToView(filter: string, users: string[]): void;
  enableAddAnnotation: boolean;
  onAddAnnotation(): void;
  disableTransition?: boolean;
  className?: string;
}

function HeaderButton({ label, onClick, children }: { label: string; onClick(): void; children: React.ReactNode }) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <Button type="button" variant="ghost" size="icon" aria-label={label} onClick={onClick}>
          {children}
        </Button>
      </TooltipTrigger>
      <TooltipContent>{label}</TooltipContent>
    </Tooltip>
  );
}

export function AnnotationsSidebar(props: AnnotationsSidebarProps) {
  const { open, onClose, onRefresh, annotations, onClick, onEdit, onDelete, selectedAnnotationId, annotationListControl, filterCriteria, filterByUsers, knownUsers } = props;
  const savedTypes = filterCriteria || DEFAULT_OLDER_FILTER;
  const knownIds = React.useMemo(() => knownUsers.map((user) => user.id), [knownUsers]);
  const savedUsers = React.useMemo(() => (filterByUsers ? [...filterByUsers] : knownIds), [filterByUsers, knownIds]);
  const [types, setTypes] = React.useState(savedTypes);
  const [users, setUsers] = React.useState(savedUsers);
  const [changed, setChanged] = React.useState(false);
  const [showFilter, setShowFilter] = React.useState(false);
  const [body, setBody] = React.useState<HTMLDivElement | null>(null);

  // Until the user changes it, the working filter follows what is saved.
  React.useEffect(() => {
    if (changed) return;
    setTypes(savedTypes);
    setUsers(savedUsers);
  }, [savedTypes, savedUsers, changed]);

  const drop = () => {
    setChanged(false);
    setTypes(savedTypes);
    setUsers(savedUsers);
  };
  const apply = () => {
    const filter = appliedFilter(types, users, knownUsers.length);
    props.saveFilterToView(filter, users);
    props.filterAnnotationBy(filter, users);
    setTypes(filter);
    setChanged(false);
    setShowFilter(false);
  };

  const header = (
    <>
      {props.enableAddAnnotation && (
        <HeaderButton label="Create Annotation" onClick={props.onAddAnnotation}>
          <Plus className="lmf-h-5 lmf-w-5" aria-hidden />
        </HeaderButton>
      )}
      <HeaderButton
        label="Refresh"
        onClick={() => {
          drop();
          onRefresh();
        }}
      >
        <RefreshCw className="lmf-h-5 lmf-w-5" aria-hidden />
      </HeaderButton>
      <HeaderButton label="Show Annotation Filters" onClick={() => setShowFilter((shown) => !shown)}>
        <Filter className={types.includes(ALL_ANNOTATIONS) ? 'lmf-h-5 lmf-w-5 lmf-text-slate-500' : 'lmf-h-5 lmf-w-5 lmf-text-primary'} aria-hidden data-filtering={!types.includes(ALL_ANNOTATIONS)} />
      </HeaderButton>
    </>
  );

  return (
    <>
      <SidebarContainer title="Annotations" open={open} onClose={onClose} headerRight={header} bodyRef={setBody}>
        <AnnotationList
          annotations={annotations}
          onClick={onClick}
          onEdit={onEdit}
          onDelete={onDelete}
          selectedAnnotationId={selectedAnnotationId}
          annotationListControl={annotationListControl}
          outerRef={body}
        />
      </SidebarContainer>
      <AnnotationFilter
        showFilter={open && showFilter}
        showFilterFn={setShowFilter}
        filter={{
          types,
          users,
          changed,
          knownUsers,
          onTypes: (ticked) => {
            setTypes((now) => filterForTypes(now, ticked));
            setChanged(true);
          },
          onUsers: (ticked) => {
            setTypes((now) => filterForUsers(now));
            setUsers(ticked);
            setChanged(true);
          },
          onApply: apply,
        }}
      />
    </>
  );
}
