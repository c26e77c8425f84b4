// The EPUB viewer is mounted here for an EPUB book.
export function ConnectedEPUBViewer() {
  return null;
}
