// The wizard's "Select Thumbnail" step: the content is examined on entering (its name gives the title),
// then one tab per thumbnail choice of the type, the first selected. The tab on show stores its picture
// as the thumbnail: a page or the cover from the content, a drawn text, or an uploaded image.
import { LoadingIcon } from '@lumenleaf/component-library';
import { Input, Label, Tabs, TabsContent, TabsList, TabsTrigger, Tooltip, TooltipContent, TooltipTrigger } from '@lumenleaf/design-system';
import { useEffect, useId, useRef, useState } from 'react';
import { THUMBNAIL_TABS, type ContentTypeConfig, type ThumbnailChoice } from './contentTypes';
import { examineContent, readAsDataUrl, type ExaminedContent } from './examineContent';
import { PdfPagePicker } from './PdfPagePicker';
import {
  THUMBNAIL_COLOUR,
  THUMBNAIL_FONT,
  THUMBNAIL_HEIGHT,
  THUMBNAIL_LINE_HEIGHT,
  THUMBNAIL_WIDTH,
  thumbnailLines,
} from './thumbnailText';
import { fileFactsOfUrl, thumbnailTextFromFileName, type UploadContent } from './uploadRules';

export interface ThumbnailStepProps {
  config: ContentTypeConfig;
  content: UploadContent;
  /** Stores the thumbnail (a data URL, or '' for none); clears nothing. */
  onThumbnail(picture: string): void;
  /** The file name of the content, each time it is known. */
  onFileName(name: string): void;
}

function SourceImage({ picture }: { picture: string }) {
  return (
    <div className="lmf-grid lmf-justify-items-center lmf-gap-2">
      <p className="lmf-text-sm lmf-font-medium">Source Image</p>
      <img src={picture} alt="Source" className="lmf-h-[234.47px] lmf-w-44 lmf-rounded lmf-border lmf-object-contain" />
    </div>
  );
}

function FromContent({ examined, onThumbnail }: { examined: ExaminedContent | undefined; onThumbnail(picture: string): void }) {
  const preview = examined?.preview;
  useEffect(() => {
    if (preview?.kind === 'picture') onThumbnail(preview.picture);
  }, [preview, onThumbnail]);
  if (!preview) return <LoadingIcon loading position="relative" />;
  if (preview.kind === 'failed') return <p className="lmf-text-sm lmf-text-destructive">{preview.message}</p>;
  if (preview.kind === 'picture') return <SourceImage picture={preview.picture} />;
  return <PdfPagePicker document={preview.document} pageCount={preview.pageCount} onPicture={onThumbnail} />;
}

function CreateThumbnail({ initialText, onThumbnail }: { initialText: string; onThumbnail(picture: string): void }) {
  const id = useId();
  const [text, setText] = useState(initialText);
  const canvas = useRef<HTMLCanvasElement>(null);

  useEffect(() => {
    let stale = false;
    const draw = async () => {
      // The page's own Lato, loaded before the first line is measured.
      await document.fonts.load(THUMBNAIL_FONT).catch(() => []);
      const element = canvas.current;
      const context = element?.getContext('2d');
      if (stale || !element || !context) return;
      context.clearRect(0, 0, THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT);
      context.fillStyle = '#FFFFFF';
      context.fillRect(0, 0, THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT);
      context.font = THUMBNAIL_FONT;
      context.fillStyle = THUMBNAIL_COLOUR;
      context.textAlign = 'center';
      context.textBaseline = 'middle';
      const lines = thumbnailLines(text, (line) => context.measureText(line).width);
      const top = THUMBNAIL_HEIGHT / 2 - ((lines.length - 1) * THUMBNAIL_LINE_HEIGHT) / 2;
      lines.forEach((line, index) => context.fillText(line, THUMBNAIL_WIDTH / 2, top + index * THUMBNAIL_LINE_HEIGHT));
      onThumbnail(text.trim() ? element.toDataURL('image/png') : '');
    };
    void draw();
    return () => {
      stale = true;
    };
  }, [text, onThumbnail]);

  return (
    <div className="lmf-grid lmf-justify-items-center lmf-gap-3">
      <div className="lmf-grid lmf-w-full lmf-gap-1">
        <Label htmlFor={id}>Thumbnail Text</Label>
        <Input id={id} placeholder="Label" value={text} onChange={(event) => setText(event.target.value)} />
      </div>
      <div className="lmf-flex lmf-h-[234.47px] lmf-items-center lmf-justify-center lmf-rounded lmf-border">
        <canvas ref={canvas} width={THUMBNAIL_WIDTH} height={THUMBNAIL_HEIGHT} aria-label="Thumbnail preview" role="img" />
      </div>
    </div>
  );
}

function UploadThumbnail({ onThumbnail }: { onThumbnail(picture: string): void }) {
  const id = useId();
  const [picture, setPicture] = useState('');
  useEffect(() => onThumbnail(picture), [picture, onThumbnail]);
  return (
    <div className="lmf-grid lmf-justify-items-center lmf-gap-3">
      <div className="lmf-grid lmf-w-full lmf-gap-1">
        <Label htmlFor={id}>Upload Image</Label>
        <Input
          id={id}
          type="file"
          accept="image/*"
          onChange={(event) => {
            const file = event.target.files?.[0];
            if (!file) return setPicture('');
            readAsDataUrl(file).then(setPicture, () => setPicture(''));
          }}
        />
      </div>
      {picture && <img src={picture} alt="Uploaded thumbnail" className="lmf-h-[234.47px] lmf-w-44 lmf-rounded lmf-border lmf-object-contain" />}
    </div>
  );
}

export function ThumbnailStep({ config, content, onThumbnail, onFileName }: ThumbnailStepProps) {
  const [examined, setExamined] = useState<ExaminedContent | undefined>(undefined);
  const [tab, setTab] = useState<ThumbnailChoice>(config.thumbnails[0]!);
  const fromContent = config.thumbnails.includes('fromBook') || config.thumbnails.includes('useImage');

  useEffect(() => {
    let stale = false;
    setExamined(undefined);
    void examineContent(content, fromContent).then((result) => {
      if (stale) {
        if (result.preview.kind === 'pdf') void result.preview.document.destroy();
        return;
      }
      setExamined(result);
      if (result.facts.name) onFileName(result.facts.name);
    });
    return () => {
      stale = true;
    };
  }, [content, fromContent, onFileName]);
  useEffect(() => {
    const preview = examined?.preview;
    return () => {
      if (preview?.kind === 'pdf') void preview.document.destroy();
    };
  }, [examined]);

  // Only the tab on show is mounted, and showing it stores its picture; until then there is none.
  const choose = (choice: string) => {
    onThumbnail('');
    setTab(choice as ThumbnailChoice);
  };
  const name = content.file?.name ?? fileFactsOfUrl(content.url.trim()).name;

  return (
    <Tabs value={tab} onValueChange={choose} className="lmf-grid lmf-gap-3">
      <TabsList>
        {config.thumbnails.map((choice) => (
          <Tooltip key={choice}>
            <TooltipTrigger asChild>
              <TabsTrigger value={choice}>{THUMBNAIL_TABS[choice].label}</TabsTrigger>
            </TooltipTrigger>
            <TooltipContent>{THUMBNAIL_TABS[choice].description}</TooltipContent>
          </Tooltip>
        ))}
      </TabsList>
      {config.thumbnails.map((choice) => (
        <TabsContent key={choice} value={choice}>
          {(choice === 'fromBook' || choice === 'useImage') && <FromContent examined={examined} onThumbnail={onThumbnail} />}
          {choice === 'create' && <CreateThumbnail key={name} initialText={thumbnailTextFromFileName(name)} onThumbnail={onThumbnail} />}
          {choice === 'upload' && <UploadThumbnail onThumbnail={onThumbnail} />}
        </TabsContent>
      ))}
    </Tabs>
  );
}
