// The library page at "/": the top bar, then the user's clouds as cards in the user's order, with the
// list's heading and actions, its loading and failure states, the Settings and Edit dialogs, the upload
// wizard, the content settings sheet and the notices.
import { useBrandAssets, useIsOnline, useMediaQuery, type AuthContextUser } from '@lumenleaf/common';
import { LoadingIcon } from '@lumenleaf/component-library';
import { Button, cn } from '@lumenleaf/design-system';
import { useNotifications, useRefreshNotifications } from '@lumenleaf/notifications';
import {
  authSelectors,
  bookSelectors,
  cloudSelectors,
  cloudsActions,
  cloudsAndContentSelectors,
  homeSettingsActions,
  homeSettingsSelectors,
  jobsActions,
  updateContentItem,
  useAppDispatch,
  useAppSelector,
  usersSelectors,
  type Book,
  type Cloud,
  type NewCloud,
} from '@lumenleaf/state';
import { TourOffer, useTour, useTourHost } from '@lumenleaf/tour';
import { useCallback, useEffect, useMemo, useRef, useState, type CSSProperties } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { AssessmentViewerProvider, type AssessmentViewer } from '../assessments/viewer';
import { CloudsList } from '../list/CloudsList';
import type { CloudCardFacts } from '../cards/CloudCard';
import {
  assessmentCounts,
  canChangeBookOrder,
  cloudsText,
  contentStatus,
  loadFailureText,
  mayAddContent,
  mayCreateClouds,
  mayViewClassProgress,
  memberCount,
  shownItems,
  studentCount,
  toReviewCount,
} from '../rules/cardFacts';
import { cloudIdsToSave } from '../rules/cloudsPage';
import { moveCloud } from '../rules/ordering';
import { cloudDisplayName, isMyContent, type CloudWithBooks } from '../rules/specialClouds';
import { libraryTourFacts, tourFocus } from '../rules/tourFocus';
import { SettingsModal } from '../settings/SettingsModal';
import { libraryTourChoices, type LibraryTourHost } from '../tours/libraryTourPieces';
import { UpdateCloudFormModal } from '../clouds/UpdateCloudFormModal';
import { ContentSettingsSheet } from '../content/ContentSettingsSheet';
import { openingCloud } from '../content/contentSettings';
import { UploadWizardDialog } from '../content/UploadWizardDialog';
import { ListIconColoursProvider, useListIconColours } from '../icons/ListIcon';
import { TILE_WIDTH_VARIABLE, tileWidthRem } from '../tiles/tileSize';
import { TopNavBar } from '../topBar/TopNavBar';
import { CloudsAndContentActionsContext, type CloudsAndContentActions } from './CloudsAndContentActions';
import { CloudsPageActions } from './CloudsPageActions';
import { LibraryToasts } from './LibraryToasts';
import { useCloudsPageLayout } from './useCloudsPageLayout';
import { useCollapsedClouds } from './useCollapsedClouds';
import { useLibraryClouds } from './useLibraryClouds';

export interface ConnectedCloudsAndContentProps {
  onBookClick(book: Book, cloud: Cloud): void;
  onLogout(): void;
  onRefresh(): Promise<unknown>;
  refreshing: boolean;
  /** Accepted for the content manager; the library does not call it. */
  onGotoContent?: () => void;
  user: AuthContextUser;
}

interface NavigationState {
  selectedCloudId?: string;
  restoreAssessmentScroll?: boolean;
}

const REORDER_HINT_CLOUDS =
  'Drag a collapsed cloud by the tab on its left to move it (Collapse all folds them all). In an open cloud, drag items into a new order. Select Done when you have finished: clouds open again as they were.';
const REORDER_HINT_ITEMS = 'In an open cloud, drag items into a new order. Select Done when you have finished.';

/** The tour's cloud goes back to its saved state once no tour runs; apart, so a run's changes render only this. */
function TourCloudRelease({ release }: { release(): void }) {
  const { running } = useTour();
  useEffect(() => {
    if (!running) release();
  }, [running, release]);
  return null;
}

export function ConnectedCloudsAndContent({ onBookClick, onLogout, onRefresh, refreshing, user }: ConnectedCloudsAndContentProps) {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const location = useLocation();
  const online = useIsOnline();
  const wideScreen = useMediaQuery('(min-width: 1024px)');
  const pageRoot = useRef<HTMLDivElement>(null);
  const iconColours = useListIconColours(pageRoot);
  const { name: brandNames } = useBrandAssets();
  const settings = useAppSelector(homeSettingsSelectors.getSettings);
  const users = useAppSelector(usersSelectors.getUsers);
  const storedClouds = useAppSelector(cloudSelectors.getClouds);
  const permissions = useAppSelector(authSelectors.getUserPermissions);
  const token = useAppSelector(authSelectors.getAccessToken);
  const status = contentStatus(useAppSelector(cloudSelectors.getStatus), useAppSelector(bookSelectors.getStatus));
  const failureText = loadFailureText([useAppSelector(cloudSelectors.getFailureCode), useAppSelector(bookSelectors.getFailureCode)]);
  const { scrollPosition } = useAppSelector(cloudsAndContentSelectors.getCloudsAndContentState);
  const libraryUser = useMemo(() => ({ id: user.id, role: user.role, institution: user.institution }), [user.id, user.role, user.institution]);

  const notify = useCallback(
    (name: string, description: string) => dispatch(jobsActions.addJob({ id: crypto.randomUUID(), name, description })),
    [dispatch],
  );
  const { layout, show, updateCloudsPage } = useCloudsPageLayout(user.id, notify);
  const { defaultOrder, pageClouds } = useLibraryClouds(libraryUser, layout.cloudIds);
  const pageIds = useMemo(() => pageClouds.map((cloud) => cloud.id), [pageClouds]);

  // Reorder mode is in force only while something can be put in a new order.
  const [reorderOn, setReorderOn] = useState(false);
  const orderable = useMemo(() => new Set(pageClouds.filter((cloud) => canChangeBookOrder(cloud, user.role, user.id)).map((cloud) => cloud.id)), [pageClouds, user.role, user.id]);
  const canReorder = pageClouds.length > 1 || pageClouds.some((cloud) => orderable.has(cloud.id) && cloud.bookData.length > 1);
  const reordering = reorderOn && canReorder;
  const { collapsed, setOpen, toggleAll, allCollapsed } = useCollapsedClouds(layout.collapsedCloudIds, pageIds, reordering, updateCloudsPage);

  // The members each cloud's loaded groups reported: cloud id → group id → assessment ids.
  const [groupMembers, setGroupMembers] = useState<ReadonlyMap<string, ReadonlyMap<string, readonly string[]>>>(new Map());
  const reportGroupMembers = useCallback((cloudId: string, groupId: string, ids: readonly string[] | undefined) => {
    setGroupMembers((now) => {
      const groups = now.get(cloudId);
      const known = groups?.get(groupId);
      if (ids ? known !== undefined && known.join('\n') === ids.join('\n') : known === undefined) return now;
      const nextGroups = new Map(groups);
      if (ids) nextGroups.set(groupId, ids);
      else nextGroups.delete(groupId);
      const next = new Map(now);
      next.set(cloudId, nextGroups);
      return next;
    });
  }, []);

  const hideItemsInOtherClouds = layout.hideItemsInOtherClouds ?? true;
  const shown = useMemo(() => shownItems(pageClouds, hideItemsInOtherClouds, reordering ? orderable : undefined), [pageClouds, hideItemsInOtherClouds, reordering, orderable]);
  const { items: notifications } = useNotifications();
  const refreshNotifications = useRefreshNotifications();
  const facts = useMemo(() => {
    const map = new Map<string, CloudCardFacts>();
    for (const cloud of pageClouds) {
      const grouped = new Set([...(groupMembers.get(cloud.id)?.values() ?? [])].flat());
      map.set(cloud.id, {
        name: cloudDisplayName(cloud, brandNames),
        items: shown.get(cloud.id) ?? [],
        counts: assessmentCounts(cloud, grouped),
        grouped,
        members: memberCount(cloud),
        students: studentCount(cloud, users),
        mayAdd: mayAddContent(cloud, libraryUser),
        mayRemove: !!cloud.permissions?.canRemoveContent,
        mayEdit: !!cloud.permissions?.canEdit,
        offersClassProgress: mayViewClassProgress(cloud, user.role),
        arranging: reordering && orderable.has(cloud.id),
        toReview: toReviewCount(cloud, user.id, notifications),
      });
    }
    return map;
  }, [pageClouds, brandNames, shown, users, libraryUser, user.role, user.id, reordering, orderable, groupMembers, notifications]);

  // The tours' cloud and book, and the library's tour area.
  const focus = useMemo(() => tourFocus(defaultOrder), [defaultOrder]);
  const [forcedOpen, setForcedOpen] = useState<string | undefined>(undefined);
  const releaseTourCloud = useCallback(() => setForcedOpen(undefined), []);
  const tourFacts = libraryTourFacts(defaultOrder, focus);
  const tourHost: LibraryTourHost = { openTourCloud: () => setForcedOpen(focus.cloud?.id) };
  useTourHost('library', tourHost, tourFacts);

  // The school's clouds, for the cloud pickers, when the user may see them.
  const institutionClouds = !!permissions.institutionClouds?.read;
  useEffect(() => {
    if (institutionClouds && token) void dispatch(cloudsActions.asyncActions.getInstitutionClouds());
  }, [dispatch, institutionClouds, token]);

  const refresh = useCallback(async () => {
    // The notifications go first, so the bell and "To review" catch up with what the refresh brings.
    const loads: Promise<unknown>[] = [refreshNotifications(), onRefresh()];
    if (institutionClouds) loads.push(dispatch(cloudsActions.asyncActions.getInstitutionClouds()));
    await Promise.allSettled(loads);
  }, [dispatch, institutionClouds, onRefresh, refreshNotifications]);

  const actions = useMemo<CloudsAndContentActions>(
    () => ({
      tileClick: onBookClick,
      logout: onLogout,
      updateSettings: (change) => dispatch(homeSettingsActions.updateHomeSettings(change)),
      updateCloudsPage,
      createCloud: async (fields: NewCloud) => (await dispatch(cloudsActions.asyncActions.addCloud(fields)).unwrap()) as Cloud,
      updateCloud: async (update) => {
        const result = await dispatch(cloudsActions.asyncActions.updateCloud(update));
        if (cloudsActions.asyncActions.updateCloud.rejected.match(result)) throw new Error('Failed to update the cloud');
        return result.payload;
      },
      deleteCloud: async (id) => void (await dispatch(cloudsActions.asyncActions.deleteCloud(id))),
      removeBookFromCloud: ({ cloudId, book }) => updateContentItem(token, book.id, { ...book, cloudAction: 'delete', cloudIds: [cloudId] }),
      refresh,
      notify,
    }),
    [onBookClick, onLogout, dispatch, updateCloudsPage, token, refresh, notify],
  );

  // A cloud chosen elsewhere (the search, the way back from an assessment) opens and comes to the top.
  const navigation = (location.state ?? {}) as NavigationState;
  const [scrollTo, setScrollTo] = useState<{ id: string; seq: number } | undefined>(undefined);
  const restored = useRef(false);
  const [selectedCloudId, setSelectedCloudId] = useState<string | null>(null);
  const selectCloud = useCallback(
    (id: string, restoreToo = false) => {
      setSelectedCloudId(id);
      // A cloud chosen on this visit wins over the way back to where the last visit left the list,
      // unless the way back to the library asks for both.
      if (!restoreToo) restored.current = true;
      setOpen(id, true);
      setScrollTo((now) => ({ id, seq: (now?.seq ?? 0) + 1 }));
    },
    [setOpen],
  );
  const listShown = status === 'loaded' && show;
  const selectedId = navigation.selectedCloudId;
  useEffect(() => {
    if (!listShown || !selectedId) return;
    selectCloud(selectedId, navigation.restoreAssessmentScroll);
    navigate(`${location.pathname}${location.search}`, { replace: true, state: { ...navigation, selectedCloudId: undefined } });
    // A new navigation entry is a new selection.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [listShown, selectedId, location.key]);

  // Back where the user left the library, once per visit.
  const scroller = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (restored.current || !listShown || refreshing) return;
    if (selectedId && !navigation.restoreAssessmentScroll) return;
    restored.current = true;
    requestAnimationFrame(() => {
      scroller.current?.scrollTo({ top: scrollPosition.containerPosition });
      if (scrollPosition.cloudId) {
        const row = document.getElementById(`${scrollPosition.cloudId}-inner-container`);
        if (row) row.scrollLeft = scrollPosition.cloudPosition;
      }
    });
  }, [listShown, refreshing, selectedId, navigation.restoreAssessmentScroll, scrollPosition]);

  // "?isbn=" opens the first matching book that opens in the reader, in the first cloud that holds it.
  const isbn = new URLSearchParams(location.search).get('isbn');
  useEffect(() => {
    if (!isbn || status !== 'loaded') return;
    const clouds = pageClouds.filter((cloud) => !isMyContent(cloud));
    const book = clouds
      .flatMap((cloud) => cloud.bookData)
      .find((candidate) => candidate.isbn === isbn && candidate.pdfURI !== 'nonBook' && !candidate.intLoginData && candidate.type !== 'Media');
    if (!book) return;
    const holding = clouds.filter((cloud) => cloud.bookData.includes(book));
    const cloud = holding.find((candidate) => candidate.type !== 'System') ?? holding[0];
    if (!cloud) return;
    navigate(location.pathname, { replace: true });
    onBookClick(book, cloud);
  }, [isbn, status, pageClouds, navigate, location.pathname, onBookClick]);

  // The upload wizard keeps what was entered between openings; the settings sheet shows one item.
  const [wizard, setWizard] = useState<{ open: boolean; cloudId?: string }>({ open: false });
  const onAddContent = useCallback((cloudId: string | undefined) => setWizard({ open: true, cloudId }), []);
  const [settingsBook, setSettingsBook] = useState<Book | undefined>(undefined);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const onSettings = useCallback((book: Book) => {
    setSettingsBook(book);
    setSettingsOpen(true);
  }, []);
  const onOpenSettingsBook = useCallback(
    (book: Book) => {
      const myContent = pageClouds.find((cloud) => isMyContent(cloud));
      if (myContent) onBookClick(book, openingCloud(book, defaultOrder, myContent));
    },
    [pageClouds, defaultOrder, onBookClick],
  );
  // In My Content a click opens the item's settings, never the reader.
  const onOpenItem = useCallback((cloud: CloudWithBooks) => (isMyContent(cloud) ? onSettings : onBookClick), [onBookClick, onSettings]);
  const onMoveCloud = useCallback(
    (moved: string, target: string) => {
      const next = moveCloud(pageIds, moved, target);
      if (next) updateCloudsPage({ cloudIds: cloudIdsToSave(next, layout.cloudIds) });
    },
    [pageIds, updateCloudsPage, layout.cloudIds],
  );
  const [libraryOptionsOpen, setLibraryOptionsOpen] = useState(false);
  // The Edit dialog goes with its cloud when the store drops it (a delete, here or elsewhere).
  const [editingId, setEditingId] = useState<string | undefined>(undefined);
  const editing = editingId === undefined ? undefined : storedClouds[editingId];
  useEffect(() => {
    if (editingId !== undefined && !editing) setEditingId(undefined);
  }, [editingId, editing]);

  const tileWidth = tileWidthRem(settings.tileSize, wideScreen);
  const viewer = useMemo<AssessmentViewer>(
    () => ({ userId: user.id, role: user.role, token, selectedCloudId, reportGroupMembers, tileWidthPx: tileWidth * 16 }),
    [user.id, user.role, token, selectedCloudId, reportGroupMembers, tileWidth],
  );

  const fullName = `${user.firstName ?? ''} ${user.lastName ?? ''}`;
  const cloudsCanMove = pageClouds.length > 1;

  return (
    <CloudsAndContentActionsContext.Provider value={actions}>
      <AssessmentViewerProvider value={viewer}>
      <ListIconColoursProvider value={iconColours}>
      <div
        ref={pageRoot}
        className="lumenleaf-ui lumenleaf-ui-reset lmf-flex lmf-h-screen lmf-flex-col lmf-bg-background"
        style={{ [TILE_WIDTH_VARIABLE]: `${tileWidth}rem` } as CSSProperties}
      >
        <TopNavBar
          clouds={pageClouds}
          onRefresh={refresh}
          refreshing={refreshing}
          layout={settings.layout}
          onLayoutChange={(value) => actions.updateSettings({ layout: value })}
          onCloudSelected={selectCloud}
          onToggleSettings={() => setLibraryOptionsOpen((now) => !now)}
          fullName={fullName}
          email={user.email}
          tileClick={onBookClick}
          logout={onLogout}
          notify={notify}
        />
        <div
          id="scroll-container"
          ref={scroller}
          className={cn('lmf-relative lmf-flex-1 lmf-px-4 lmf-pb-8', refreshing ? 'lmf-overflow-hidden' : 'lmf-overflow-y-auto')}
          aria-busy={refreshing}
        >
          <div className={cn('lmf-flex lmf-items-center lmf-justify-center lmf-overflow-hidden lmf-transition-[height] lmf-duration-150', refreshing ? 'lmf-h-28' : 'lmf-h-0')}>
            {refreshing && <LoadingIcon loading position="relative" />}
          </div>
          <div className={cn(refreshing && 'lmf-pointer-events-none lmf-blur-[3px]')}>
          {status === 'failed' ? (
            <div role="alert" className="lmf-flex lmf-flex-col lmf-items-center lmf-gap-3 lmf-py-16 lmf-text-center">
              <p>{failureText}</p>
              <Button onClick={() => void refresh()}>Retry</Button>
            </div>
          ) : !listShown ? (
            <div role="status" aria-label="Loading your clouds" className="lmf-relative lmf-h-64">
              <LoadingIcon loading />
            </div>
          ) : (
            <>
              <div className="lmf-flex lmf-flex-wrap lmf-items-end lmf-justify-between lmf-gap-2 lmf-py-4">
                <div>
                  <h1 className="lmf-text-2xl lmf-font-bold">My clouds</h1>
                  <p className="lmf-text-sm lmf-text-muted-foreground" data-testid="cloud-count">
                    {cloudsText(pageClouds.length)}
                  </p>
                </div>
                <CloudsPageActions
                  userId={user.id}
                  refreshing={refreshing}
                  reordering={reordering}
                  canReorder={canReorder}
                  allCollapsed={allCollapsed}
                  mayCreateClouds={mayCreateClouds(user.role, permissions)}
                  onRefresh={() => void refresh()}
                  onReorderChange={setReorderOn}
                  onToggleAll={toggleAll}
                  onCloudCreated={(cloud) => selectCloud(cloud.id)}
                />
              </div>
              {reordering && <p className="lmf-pb-3 lmf-text-sm lmf-text-muted-foreground">{cloudsCanMove ? REORDER_HINT_CLOUDS : REORDER_HINT_ITEMS}</p>}
              <CloudsList
                clouds={pageClouds}
                facts={facts}
                collapsed={collapsed}
                forcedOpen={forcedOpen}
                reordering={reordering}
                onMoveCloud={onMoveCloud}
                onOpenChange={setOpen}
                onEdit={setEditingId}
                onAddContent={onAddContent}
                onSettings={onSettings}
                userId={user.id}
                onOpenItem={onOpenItem}
                settings={settings}
                online={online}
                scrollElement={scroller}
                scrollTo={scrollTo}
                tileWidthRem={tileWidth}
                tourCloudId={focus.cloud?.id}
                tourBookId={focus.book?.id}
              />
            </>
          )}
          </div>
        </div>
        <SettingsModal
          open={libraryOptionsOpen}
          onOpenChange={setLibraryOptionsOpen}
          settings={settings}
          hideItemsInOtherClouds={hideItemsInOtherClouds}
          onSave={(change, hide) => {
            actions.updateSettings(change);
            if (hide !== undefined) updateCloudsPage({ hideItemsInOtherClouds: hide });
          }}
        />
        <UploadWizardDialog open={wizard.open} cloudId={wizard.cloudId} onOpenChange={(open) => setWizard((now) => ({ ...now, open }))} />
        <ContentSettingsSheet book={settingsBook} open={settingsOpen} onOpenChange={setSettingsOpen} onOpenBook={onOpenSettingsBook} />
        {editing && <UpdateCloudFormModal cloud={editing} userId={user.id} onClose={() => setEditingId(undefined)} />}
        <LibraryToasts />
        <TourCloudRelease release={releaseTourCloud} />
        {/* The first-visit offer, while the clouds list shows something for a tour to point at. */}
        <TourOffer choices={libraryTourChoices} when={listShown && tourFacts.library.books > 0} />
      </div>
      </ListIconColoursProvider>
      </AssessmentViewerProvider>
    </CloudsAndContentActionsContext.Provider>
  );
}
