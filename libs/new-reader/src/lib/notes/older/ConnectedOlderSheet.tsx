// The Annotations sheet of content that is neither PDF nor EPUB, on the store: the book's listed notes,
// the saved filter, and what choosing, editing, deleting and refreshing do.
import * as React from 'react';
import { useRefreshNotifications } from '@lumenleaf/notifications';
import { isPublisherOfBook, type Annotation } from '@lumenleaf/data';
import { annotationsActions, annotationsSelectors, authSelectors, bookSelectors, commentsActions, usersSelectors } from '@lumenleaf/state';
import { getType } from '../../document/getType';
import { applicationActions, applicationSelectors, readerActions, readerSelectors, useReaderDispatch, useReaderSelector } from '../../store/hooks';
import { AnnotationsSidebar } from './AnnotationsSidebar';
import { isDrawnItem, placeOf, visibleOlderAnnotations } from './olderRules';

export function ConnectedOlderSheet() {
  const dispatch = useReaderDispatch();
  const open = useReaderSelector((state) => applicationSelectors.getApplcationState(state).annotationsSidebarOpen);
  const userId = useReaderSelector(authSelectors.getUser).id ?? undefined;
  const { fileUrl, bookId, viewState } = useReaderSelector(readerSelectors.getReaderData);
  const book = useReaderSelector((state) => bookSelectors.getBook(state, bookId));
  const scopeParams = useReaderSelector(authSelectors.getUserScopeParams);
  const annotations = useReaderSelector(annotationsSelectors.getAnnotationsByBook);
  const selectedId = useReaderSelector(annotationsSelectors.getSelectedAnnotation)?.id;
  const knownUsers = useReaderSelector(usersSelectors.getKnownUsers);
  const refreshNotifications = useRefreshNotifications();
  const fileType = getType(fileUrl);
  const publisher = isPublisherOfBook(book, scopeParams);
  const { annotationFilter, annotationFilterUsers } = viewState;
  const visible = React.useMemo(
    () => visibleOlderAnnotations({ annotations, fileType, publisher, filter: annotationFilter, users: annotationFilterUsers }),
    [annotations, fileType, publisher, annotationFilter, annotationFilterUsers],
  );

  React.useEffect(() => {
    void dispatch(commentsActions.asyncActions.getComments({}));
  }, [dispatch]);

  const close = () => dispatch(applicationActions.updateApplication({ annotationsSidebarOpen: false }));
  const goTo = (location: string) => dispatch(readerActions.updateDocumentControl({ type: 'changeLocation', payload: { location } }));

  const choose = (annotation: Annotation) => {
    const place = placeOf(annotation, fileType);
    if (place) goTo(place);
    if (!annotation.type || annotation.type === 'Text') dispatch(annotationsActions.setSelectedAnnotation(annotation.id));
    dispatch(applicationActions.updateApplication({ annotationsSidebarOpen: false, toolbarsOpen: false }));
  };
  const edit = (annotation: Annotation) => {
    dispatch(annotationsActions.setSelectedAnnotation(annotation.id));
    if (!isDrawnItem(annotation)) {
      dispatch(applicationActions.updateApplication({ annotationUpdateModalOpen: true }));
      return;
    }
    const page = annotation.location?.pageNumber ?? 1;
    dispatch(annotationsActions.updateCurrentTool('Select'));
    goTo(String(page));
    dispatch(annotationsActions.updateCurrentlyDrawing(page));
    dispatch(annotationsActions.setSelectedAnnotation(annotation.id));
    close();
  };
  const remove = (annotation: Annotation) => {
    void dispatch(annotationsActions.asyncActions.deleteAnnotation(annotation.id));
    dispatch(annotationsActions.setSelectedAnnotation(null));
  };
  const refresh = async () => {
    await refreshNotifications().catch(() => undefined);
    if (bookId) void dispatch(annotationsActions.asyncActions.getAnnotations({ filterBookIds: [bookId] }));
  };

  return (
    <AnnotationsSidebar
      open={open}
      onClose={close}
      onRefresh={() => void refresh()}
      annotations={visible}
      onClick={choose}
      onEdit={edit}
      onDelete={remove}
      selectedAnnotationId={selectedId}
      filterCriteria={annotationFilter}
      filterByUsers={annotationFilterUsers}
      knownUsers={knownUsers}
      thisUser={userId}
      saveFilterToView={(filter, users) => void dispatch(readerActions.asyncActions.updateViewState({ annotationFilter: filter, annotationFilterUsers: users }))}
      filterAnnotationBy={(filter, users) => void dispatch(annotationsActions.asyncActions.setAnnotationFilter({ types: filter, users }))}
      enableAddAnnotation={fileType === 'PLAYER'}
      onAddAnnotation={() => dispatch(applicationActions.updateApplication({ annotationAddModalOpen: true }))}
    />
  );
}
