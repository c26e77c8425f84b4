// The annotation stage on a developer page at /dev/annotations, editable, until the drawing tools route
// its changes through the reader: one page with an item of every kind, and every change it reports.
//   ?zoom=<z>        the page's zoom (1 by default)
//   ?role=Student    who edits: a student may move only their own items (a teacher any)
//   ?items=<n>       n more items spread over the page, for the benchmark
//   ?html=<HTML>     the note's stored HTML
//   ?media=<address> the embedded clip's address
// Beside it the note form edits the note; what it saves shows on the page and as HTML.
import { AnnotationStage, HTMLAnnotationEditor, NoteContent } from '@lumenleaf/annotations';
import { canEditAnnotation, type EnhancedAnnotation, type HtmlAnnotation } from '@lumenleaf/data';
import { record } from '@lumenleaf/annotations/testing';
import { memo, useCallback, useMemo, useState } from 'react';

const PAGE = { width: 612, height: 792 };
const USER = 'u-dev';
const OTHER = 'u-other';

function sampleItems(params: URLSearchParams): EnhancedAnnotation[] {
  const items: EnhancedAnnotation[] = [
    record('Path', 'dot', { x: 60, y: 60, width: 4, height: 4 }, { paths: [{ points: [{ x: 2, y: 2 }, { x: 2.5, y: 2 }] }] }, USER),
    record('Rectangle', 'area', { x: 120, y: 40, width: 160, height: 40 }, {}, USER),
    record('Circle', 'ellipse', { x: 320, y: 40, width: 90, height: 60 }, {}, USER),
    record('OverlayText', 'text-box', { x: 60, y: 130, width: 200, height: 40 }, { text: '<p>The rain in Spain stays mainly in the plain, they say.</p>' }, USER),
    record('HTML', 'note', { x: 300, y: 130, width: 220, height: 120 }, { html: params.get('html') ?? '<p class="lmf-mb-1"><strong>Note</strong> with <a href="https://example.com/">a link</a></p>' }, USER),
    record('HTML', 'note-icon', { x: 540, y: 130, width: 40, height: 40 }, { variant: 'Icon', html: '<p>Behind a button</p>' }, USER),
    record('Image', 'image', { x: 60, y: 280, width: 150, height: 100 }, { url: 'data:image/svg+xml,%3Csvg xmlns=%22http://www.w3.org/2000/svg%22 width=%2230%22 height=%2220%22%3E%3Crect width=%2230%22 height=%2220%22 fill=%22%2360a5fa%22/%3E%3C/svg%3E', description: 'A blue box' }, USER),
    record('Media', 'video', { x: 240, y: 280, width: 192, height: 108 }, { url: params.get('media') ?? 'https://www.youtube.com/watch?v=dQw4w9WgXcQ' }, USER),
    record('Media', 'short', { x: 450, y: 280, width: 150, height: 266.67 }, { url: 'https://www.youtube.com/shorts/abcdefghijk' }, USER),
    record('Media', 'audio', { x: 60, y: 420, width: 240, height: 54 }, { url: 'https://files.example/talk.mp3' }, USER),
    record('Media', 'clip-icon', { x: 320, y: 420, width: 40, height: 40 }, { variant: 'Icon', url: 'https://files.example/talk.mp3', description: '' }, USER),
    record('Rectangle', 'theirs', { x: 400, y: 600, width: 120, height: 60 }, { fill: '#f472b659' }, OTHER),
  ];
  const more = Number(params.get('items') ?? 0);
  for (let index = 0; index < more; index++) {
    const x = 20 + ((index * 37) % 540);
    const y = 680 + ((index * 53) % 90);
    items.push(record(index % 2 ? 'Rectangle' : 'Path', `bench-${index}`, { x, y, width: 30, height: 20 }, index % 2 ? {} : { paths: [{ points: [{ x: 0, y: 0 }, { x: 15, y: 10 }, { x: 30, y: 20 }] }] }, USER));
  }
  return items;
}

export default function AnnotationStagePage() {
  const params = useMemo(() => new URLSearchParams(window.location.search), []);
  const [items, setItems] = useState(() => sampleItems(params));
  const [selected, setSelected] = useState<string | null>(null);
  const [editable, setEditable] = useState(true);
  const [zoom, setZoom] = useState(Number(params.get('zoom') ?? 1));
  const [changes, setChanges] = useState<{ id: string; rect: EnhancedAnnotation['data']['rect'] }[]>([]);
  const role = params.get('role') ?? 'Teacher';
  const s = zoom * (96 / 72);
  const canEdit = useCallback((item: EnhancedAnnotation) => canEditAnnotation({ id: USER, role }, item), [role]);
  const onChange = useCallback((next: EnhancedAnnotation) => {
    setChanges((was) => [...was, { id: next.id, rect: next.data.rect }]);
    setItems((was) => was.map((item) => (item.id === next.id ? next : item)));
  }, []);
  return (
    <div className="lumenleaf-ui lumenleaf-ui-reset lmf-flex lmf-gap-4 lmf-bg-muted lmf-p-4">
      <div>
        <div className="lmf-mb-2 lmf-flex lmf-gap-3">
          <label>
            <input type="checkbox" checked={editable} onChange={(event) => setEditable(event.target.checked)} /> Editable
          </label>
          {[1, 1.5, 2].map((z) => (
            <button key={z} type="button" className="lmf-rounded lmf-border lmf-px-2" onClick={() => setZoom(z)} aria-pressed={zoom === z}>
              {`Zoom ${z}`}
            </button>
          ))}
        </div>
        <div className="lmf-relative lmf-bg-white lmf-shadow" style={{ width: PAGE.width * s, height: PAGE.height * s }} data-testid="dev-page">
          <p className="lmf-p-8 lmf-text-sm lmf-text-gray-400">The page’s own text lies under the stage and stays selectable.</p>
          <AnnotationStage
            annotations={items}
            width={PAGE.width * s}
            height={PAGE.height * s}
            s={s}
            editable={editable}
            selectedAnnotationId={selected}
            onSelectedAnnotationChange={setSelected}
            onAnnotationChange={onChange}
            canEditAnnotation={canEdit}
            className="lmf-z-[200]"
          />
        </div>
      </div>
      <div className="lmf-flex lmf-w-[36rem] lmf-flex-col lmf-gap-3">
        <NoteForm note={items.find((item): item is HtmlAnnotation => item.id === 'note')!} onSave={onChange} />
      </div>
      <pre data-testid="changes" className="lmf-w-80 lmf-whitespace-pre-wrap lmf-text-xs">
        {changes.map((change) => `${change.id} ${[change.rect.x, change.rect.y, change.rect.width, change.rect.height].map((n) => n.toFixed(2)).join(' ')}`).join('\n')}
      </pre>
      <output data-testid="selected">{selected ?? ''}</output>
    </div>
  );
}

// Apart from the stage, so a zoom change draws the page again and not the editor.
const NoteForm = memo(function NoteForm({ note, onSave }: { note: HtmlAnnotation; onSave(next: HtmlAnnotation): void }) {
  const [saved, setSaved] = useState(note.data.html);
  return (
    <>
      <HTMLAnnotationEditor
        annotation={note}
        showPublisherOptions
        onChange={(next) => {
          setSaved(next.data.html);
          onSave(next);
        }}
      />
      <pre data-testid="saved-html" className="lmf-whitespace-pre-wrap lmf-text-xs">
        {saved}
      </pre>
      <div className="lmf-h-40 lmf-border" data-testid="saved-note">
        <NoteContent html={saved} className="lmf-h-full" />
      </div>
    </>
  );
});
