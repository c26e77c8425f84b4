// The notes sheet: for a signed-in user in a PDF or EPUB book, the Notebook at the end side. Other
// content has no notes sheet yet.
import * as React from 'react';
import { annotationsSelectors, authSelectors } from '@lumenleaf/state';
import { getType } from '../document/getType';
import { ENHANCED_TYPES, type NotebookAnnotation } from '../notes/notebookEntries';
import { Notebook } from '../notes/Notebook';
import { applicationActions, applicationSelectors, readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { SidebarContainer } from './SidebarContainer';

const ENHANCED: ReadonlySet<string> = new Set(ENHANCED_TYPES);

export function ConnectedAnnotationSidebar() {
  const dispatch = useReaderDispatch();
  const open = useReaderSelector((state) => applicationSelectors.getApplcationState(state).annotationsSidebarOpen);
  const signedIn = !!useReaderSelector(authSelectors.getUser).id;
  const { fileUrl } = useReaderSelector(readerSelectors.getReaderData);
  const annotations = useReaderSelector(annotationsSelectors.getAnnotationsByBook) as unknown as readonly NotebookAnnotation[];
  const fileType = getType(fileUrl);
  const epub = fileType === 'EPUB';
  // Publishers' notes are left out of the list.
  const enhanced = React.useMemo(
    () => (epub ? [] : annotations.filter((annotation) => ENHANCED.has(annotation.type ?? '') && (annotation as { options?: { type?: unknown } }).options?.type !== 'Publisher')),
    [annotations, epub],
  );
  if (!signedIn || (fileType !== 'PDF' && !epub)) return null;
  const close = () => dispatch(applicationActions.updateApplication({ annotationsSidebarOpen: false }));
  return (
    <SidebarContainer title="Notebook" open={open} onClose={close} tourName="reader.notebook">
      <Notebook enhanced={enhanced} epub={epub} onClose={close} />
    </SidebarContainer>
  );
}

export default ConnectedAnnotationSidebar;
