// The screenshot of the page for a feedback report: the body drawn at half scale without the dialogs
// and the button, cross-origin pictures fetched with CORS, then compressed to at most 1 MB. Both engines
// load with the first screenshot; the compressor runs on the page's own thread, since its worker would
// load its script from an outside address.
export async function takeScreenshot(): Promise<string> {
  const [{ default: html2canvas }, { default: imageCompression }] = await Promise.all([import('html2canvas'), import('browser-image-compression')]);
  const canvas = await html2canvas(document.body, {
    scale: 0.5,
    useCORS: true,
    ignoreElements: (element) => element.id === 'modal-root' || element.id === 'feedback-button',
  });
  const png = await new Promise<Blob>((resolve, reject) => canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('The screenshot could not be drawn'))), 'image/png'));
  const compressed = await imageCompression(new File([png], 'screenshot.png', { type: 'image/png' }), { maxSizeMB: 1, useWebWorker: false });
  return imageCompression.getDataUrlFromFile(compressed);
}
