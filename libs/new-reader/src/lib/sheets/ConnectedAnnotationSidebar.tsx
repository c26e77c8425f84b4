// The notes sheet of a signed-in user: the Notebook at the end side for a PDF or EPUB book, the older
// Annotations sheet for other content (media and images).
import * as React from 'react';
import { isPublisherOfBook } from '@lumenleaf/data';
import { annotationsSelectors, authSelectors, bookSelectors } from '@lumenleaf/state';
import { getType } from '../document/getType';
import { notebookItems, type NotebookAnnotation } from '../notes/notebookEntries';
import { Notebook } from '../notes/Notebook';
import { ConnectedOlderSheet } from '../notes/older/ConnectedOlderSheet';
import { applicationActions, applicationSelectors, readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { SidebarContainer } from './SidebarContainer';

export function ConnectedAnnotationSidebar() {
  const dispatch = useReaderDispatch();
  const open = useReaderSelector((state) => applicationSelectors.getApplcationState(state).annotationsSidebarOpen);
  const signedIn = !!useReaderSelector(authSelectors.getUser).id;
  const { fileUrl, bookId } = useReaderSelector(readerSelectors.getReaderData);
  const book = useReaderSelector((state) => bookSelectors.getBook(state, bookId));
  const scopeParams = useReaderSelector(authSelectors.getUserScopeParams);
  const publisher = isPublisherOfBook(book, scopeParams);
  const annotations = useReaderSelector(annotationsSelectors.getAnnotationsByBook) as unknown as readonly NotebookAnnotation[];
  const fileType = getType(fileUrl);
  const epub = fileType === 'EPUB';
  const enhanced = React.useMemo(() => notebookItems(annotations, epub, publisher), [annotations, epub, publisher]);
  if (!signedIn) return null;
  if (fileType !== 'PDF' && !epub) return <ConnectedOlderSheet />;
  const close = () => dispatch(applicationActions.updateApplication({ annotationsSidebarOpen: false }));
  return (
    <SidebarContainer title="Notebook" open={open} onClose={close} tourName="reader.notebook">
      <Notebook enhanced={enhanced} epub={epub} onClose={close} />
    </SidebarContainer>
  );
}

export default ConnectedAnnotationSidebar;
