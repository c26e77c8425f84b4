// The reader as the tours' area "reader": while a book is open the help tab stands above the reader's
// bottom bar, as the reader's page tour places it. The reader's steps have no actions to call yet.
import { useTourHost } from '@lumenleaf/tour';
import { readerSelectors, useReaderSelector } from '../store/hooks';

const NO_ACTIONS = {};

function RegisteredReader() {
  useTourHost('reader', NO_ACTIONS);
  return null;
}

/** Registers once the reader knows the book's file, so no tour judges a book still loading. */
export function ReaderTourHost() {
  const { fileUrl } = useReaderSelector(readerSelectors.getReaderData);
  return fileUrl ? <RegisteredReader /> : null;
}
